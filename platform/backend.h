#pragma once
// What a console needs from the machine: somewhere to show the screen, keys,
// the bell, a clock and a way to wait. The terminal backend serves people;
// the scripted backend serves tests.
#include <optional>
#include <string>

#include "platform/dos_key.h"
#include "platform/screen.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // The screen changed; a backend may show it now or later (throttled).
  virtual void Changed(const Screen&) {}
  // The program goes on without changing the screen: a change that was held
  // back is due once its interval is over.
  virtual void Idle(const Screen&) {}
  // Work that can take long comes next: whatever was held back goes out now.
  virtual void Flush(const Screen&) {}
  // Whether a change can be seen before the program's next wait. Where it
  // cannot, a pass that shows a counter for every record need only draw
  // the last one: the screens that anyone sees are the same.
  virtual bool ShowsChangesBetweenWaits() const { return true; }
  // The program cleared the screen: the display is to be cleared whole the
  // next time it is shown, whatever else wrote on it meanwhile.
  virtual void Cleared() {}
  // The program is about to wait: show the screen as it stands.
  virtual void Show(const Screen&) = 0;
  // The next key, whole, waiting for it; none when no key can come any
  // more.
  virtual std::optional<DosKey> NextKey() = 0;
  virtual void Bell() = 0;
  // Seconds since midnight, and the date as MM-DD-YYYY.
  virtual double Timer() = 0;
  virtual std::string Date() = 0;
  virtual void Sleep(double seconds) = 0;
  // The program ends: leave the last screen for the user to see.
  virtual void Finish(const Screen&) = 0;
};

}  // namespace platform
