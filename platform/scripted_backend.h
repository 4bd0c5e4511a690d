#pragma once
// The backend of the tests: keys come from a queue, the clock moves only
// when the program waits, and every wait is recorded with the screen as it
// stood, so a test can look at a message that a DELAY showed and cleared.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace platform {

class ScriptedBackend : public Backend {
 public:
  struct Wait {
    enum Kind { Key, Sleep } kind;
    double seconds;  // for Sleep
    Screen screen;
  };

  // Queue keys: each byte of text is one character, but for a NUL, which
  // takes the byte after it as an extended key's scan code, as the DOS key
  // stream has them (a NUL at the end of text is no key).
  void Type(std::string_view text);
  // One character.
  void TypeChar(int ch);
  // One extended key.
  void TypeScan(int scanCode);

  void Changed(const Screen&) override {}
  void Show(const Screen& s) override { shown_ = s; }
  std::optional<DosKey> NextKey() override;
  void Bell() override { ++bells_; }
  double Timer() override { return clock_; }
  std::string Date() override { return date_; }
  void Sleep(double seconds) override;
  void Finish(const Screen& s) override {
    finished_ = true;
    final_ = s;
  }

  void SetClock(double secondsSinceMidnight) { clock_ = secondsSinceMidnight; }
  void SetDate(std::string mmddyyyy) { date_ = std::move(mmddyyyy); }

  int bells() const { return bells_; }
  size_t pendingKeys() const { return keys_.size(); }
  const std::vector<Wait>& waits() const { return waits_; }
  // The sleeps only, in order.
  std::vector<Wait> sleeps() const;
  bool finished() const { return finished_; }
  const Screen& finalScreen() const { return final_; }

 private:
  std::deque<DosKey> keys_;
  std::vector<Wait> waits_;
  double clock_ = 12 * 3600.0;
  std::string date_ = "06-15-2026";
  int bells_ = 0;
  bool finished_ = false;
  Screen final_;
  Screen shown_;
};

}  // namespace platform
