#pragma once
// The console operations the programs draw and read through: a DOS text
// console on top of a Screen model and a Backend.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/dos_key.h"
#include "platform/file_hooks.h"
#include "platform/screen.h"

namespace platform {

enum class EndOfInput {
  Quit,        // a key read at the end of input throws InputEnded
  PressEnter,  // a key read at the end of input returns Enter (13)
};

class Console {
 public:
  explicit Console(Backend& backend, EndOfInput policy = EndOfInput::Quit)
      : backend_(backend), policy_(policy) {}
  // Goes on from the screen another console left, for a program that goes
  // on from a state another run made.
  Console(Backend& backend, const Screen& from, EndOfInput policy = EndOfInput::Quit) : Console(backend, policy) {
    screen_ = from;
  }

  // Drawing.
  void Cls();
  void Locate(int row, int col);
  void Color(int fg, int bg);
  void Color(int fg);  // foreground only
  void Background(int bg);  // background only
  void Print(std::string_view text, bool lineEnd = true);
  void NewLine();
  void NextZone();  // on to the next 14-column print zone
  // Whether drawing between waits can be seen (see Backend).
  bool ShowsChangesBetweenWaits() const { return backend_.ShowsChangesBetweenWaits(); }
  // The file layer's hooks for a program on this console: a change held
  // back by the backend's pace reaches the terminal before a slow file
  // operation, not after it.
  FileHooks HooksForFiles() { return {[this] { backend_.Flush(screen_); }}; }
  int CursorColumn() const { return screen_.col; }
  int CursorRow() const { return screen_.row; }
  void ShowCursor(bool visible);
  void CursorShape(int start, int stop);
  void Border(int colour);
  void Bell();

  // The next key, whole: a character or an extended key.
  DosKey ReadKey();
  // The console's plain line input: echoes each character (or one "*" for
  // it when masked), Backspace erases, Enter ends it and the cursor moves to
  // the next row. It reads its keys by readKey: a program that reads the
  // keyboard through a reader of its own has the line read through it too.
  std::string ReadLine(const std::function<DosKey()>& readKey, bool masked = false);

  // Clock.
  double Timer();
  std::string Date();
  void Sleep(double seconds);

  // The program ends; the backend leaves the last screen visible.
  void Finish();
  // A line for the user after the last screen, where no screen of the
  // program has a place for it (a stale lock taken over): written to
  // standard error once the terminal is given back.
  void NoteAfterScreen(std::string text) { notes_.push_back(std::move(text)); }
  const std::vector<std::string>& notesAfterScreen() const { return notes_; }

  const Screen& screen() const { return screen_; }
  Backend& backend() { return backend_; }

 private:
  void Put(uint8_t ch);
  // A cell of ch in the current colours.
  Cell InColours(uint8_t ch) const;
  std::array<Cell, kCols> BlankRow() const;
  void ScrollUp();

  Backend& backend_;
  EndOfInput policy_;
  Screen screen_;
  std::vector<std::string> notes_;
};

}  // namespace platform
