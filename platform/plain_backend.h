#pragma once
// The backend for running without a terminal (input or output redirected):
// the keys are the bytes of the input (NUL and the byte after it an
// extended key, as in the DOS key stream), its end is the end of the keys,
// and the screen is written out as plain text lines whenever the program
// asks for a key (so a report that waits for a key is not lost in a log)
// and when the program ends. Keys typed on a terminal are not echoed.
#include <cstdio>

#include "platform/backend.h"
#include "platform/quiet_keyboard.h"
#include "platform/terminal_text.h"

namespace platform {

class PlainBackend : public Backend {
 public:
  PlainBackend(std::FILE* in, std::FILE* out, bool utf8);

  // Written only at the waits and at the end.
  bool ShowsChangesBetweenWaits() const override { return false; }
  void Show(const Screen& s) override { shown_ = s; }
  std::optional<DosKey> NextKey() override;
  void Bell() override {}
  double Timer() override;
  std::string Date() override;
  void Sleep(double seconds) override;
  void Finish(const Screen& s) override;

 private:
  std::FILE* in_;
  std::FILE* out_;
  TextStyle style_;
  bool ended_ = false;
  bool finished_ = false;
  Screen shown_;
  std::string written_;  // the text last written, not to repeat it
  QuietKeyboard keyboard_;

  void Write(const Screen& s);
};

}  // namespace platform
