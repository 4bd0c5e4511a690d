#pragma once
// The console operations the programs draw and read through: a DOS text
// console on top of a Screen model and a Backend.
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/screen.h"
#include "platform/slow_operation.h"

namespace platform {

enum class EndOfInput {
  Quit,        // a key read at the end of input throws InputEnded
  PressEnter,  // a key read at the end of input returns Enter (13)
};

class Console {
 public:
  explicit Console(Backend& backend, EndOfInput policy = EndOfInput::Quit)
      : backend_(backend), policy_(policy), watch_([this] { backend_.Flush(screen_); }) {}

  // Drawing.
  void Cls();
  void Locate(int row, int col);
  void Color(int fg, int bg);
  void Color(int fg);  // foreground only
  void Print(std::string_view text, bool lineEnd = true);
  void NewLine();
  void NextZone();  // on to the next 14-column print zone
  // Whether drawing between waits can be seen (see Backend).
  bool ShowsChangesBetweenWaits() const { return backend_.ShowsChangesBetweenWaits(); }
  int CursorColumn() const { return screen_.col; }
  int CursorRow() const { return screen_.row; }
  void ShowCursor(bool visible);
  void CursorShape(int start, int stop);
  void Border(int colour);
  void Bell();

  // Keys, as DOS delivers them: a character, or NUL then the scan code.
  int ReadChar();
  // The console's plain line input: echoes each character (or one "*" for
  // it when masked), Backspace erases, Enter ends it and the cursor moves to
  // the next row.
  std::string ReadLine(bool masked = false);

  // Clock.
  double Timer();
  std::string Date();
  void Sleep(double seconds);

  // The program ends; the backend leaves the last screen visible.
  void Finish();

  const Screen& screen() const { return screen_; }
  Backend& backend() { return backend_; }

 private:
  void Put(uint8_t ch);
  void ScrollUp();

  Backend& backend_;
  EndOfInput policy_;
  Screen screen_;
  // A change held back by the backend's pace reaches the terminal before a
  // slow file operation, not after it.
  SlowOperationWatch watch_;
};

}  // namespace platform
