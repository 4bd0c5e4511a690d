#include "platform/console.h"

#include <algorithm>
#include <array>

#include "platform/errors.h"

namespace platform {

// A row of blanks in the current colours. Drawing runs at every key, so
// the screen's rows are filled by copying whole rows.
Cell Console::InColours(uint8_t ch) const {
  return Cell{ch, static_cast<uint8_t>(screen_.fg), static_cast<uint8_t>(screen_.bg)};
}

std::array<Cell, kCols> Console::BlankRow() const {
  std::array<Cell, kCols> row;
  row.fill(InColours(' '));
  return row;
}

void Console::Cls() {
  const std::array<Cell, kCols> blank = BlankRow();
  for (auto& row : screen_.cells) row = blank;
  screen_.row = 1;
  screen_.col = 1;
  backend_.Cleared();
  backend_.Changed(screen_);
}

void Console::Locate(int row, int col) {
  screen_.row = std::clamp(row, 1, kRows);
  screen_.col = std::clamp(col, 1, kCols);
  backend_.Idle(screen_);
}

void Console::Color(int fg, int bg) {
  screen_.fg = fg & 31;
  screen_.bg = bg & 7;
  backend_.Idle(screen_);
}

void Console::Color(int fg) {
  screen_.fg = fg & 31;
  backend_.Idle(screen_);
}

void Console::Background(int bg) {
  screen_.bg = bg & 7;
  backend_.Idle(screen_);
}

void Console::ScrollUp() {
  for (int r = 1; r < kRows; ++r) screen_.cells[r - 1] = screen_.cells[r];
  screen_.cells[kRows - 1] = BlankRow();
}

void Console::Put(uint8_t ch) {
  if (screen_.col > kCols) {
    // The previous character filled column 80: this one goes on at column 1
    // of the next row, scrolling when that row would be past the last.
    screen_.col = 1;
    if (screen_.row == kRows)
      ScrollUp();
    else
      ++screen_.row;
  }
  screen_.at(screen_.row, screen_.col) = InColours(ch);
  ++screen_.col;
}

void Console::NewLine() {
  screen_.col = 1;
  if (screen_.row == kRows)
    ScrollUp();
  else
    ++screen_.row;
}

void Console::Print(std::string_view text, bool lineEnd) {
  // Put for each character, a row's stretch at a time: the characters that
  // fit on the cursor's row go there in one pass.
  while (!text.empty()) {
    if (screen_.col > kCols) {
      Put(static_cast<uint8_t>(text.front()));
      text.remove_prefix(1);
      continue;
    }
    size_t fits = std::min(text.size(), static_cast<size_t>(kCols + 1 - screen_.col));
    Cell* cell = &screen_.at(screen_.row, screen_.col);
    for (size_t i = 0; i < fits; ++i) cell[i] = InColours(static_cast<uint8_t>(text[i]));
    screen_.col += static_cast<int>(fits);
    text.remove_prefix(fits);
  }
  if (lineEnd) NewLine();
  backend_.Changed(screen_);
}

void Console::NextZone() {
  int col = std::min(screen_.col, kCols + 1);
  int next = ((col - 1) / 14 + 1) * 14 + 1;
  if (next > kCols) {
    NewLine();
    return;
  }
  while (screen_.col < next) Put(' ');
  backend_.Changed(screen_);
}

void Console::ShowCursor(bool visible) {
  screen_.cursorVisible = visible;
  backend_.Idle(screen_);
}

void Console::CursorShape(int start, int stop) {
  screen_.shapeStart = start & 31;
  screen_.shapeStop = stop & 31;
  backend_.Idle(screen_);
}

void Console::Border(int colour) {
  screen_.border = colour;
  backend_.Idle(screen_);
}

void Console::Bell() {
  backend_.Idle(screen_);
  backend_.Bell();
}

// A program that watches the clock (a pass that times itself) is still
// running: what it printed last is due on the terminal in its turn.
double Console::Timer() {
  backend_.Idle(screen_);
  return backend_.Timer();
}

std::string Console::Date() {
  backend_.Idle(screen_);
  return backend_.Date();
}

DosKey Console::ReadKey() {
  backend_.Show(screen_);
  std::optional<DosKey> key = backend_.NextKey();
  if (key) return *key;
  if (policy_ == EndOfInput::Quit) throw InputEnded{};
  return DosKey::Char(kEnter);
}

std::string Console::ReadLine(const std::function<DosKey()>& readKey, bool masked) {
  std::string line;
  for (;;) {
    DosKey key = readKey();
    if (key.extended()) continue;  // an extended key has no place in a plain line
    int ch = key.ch();
    if (ch == kEnter) break;
    if (ch == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      if (screen_.col > 1) {
        --screen_.col;
        Put(' ');
        --screen_.col;
      }
      backend_.Changed(screen_);
      continue;
    }
    // Keep the line on its row: a plain line never scrolls the screen.
    if (ch < 32 || screen_.col >= kCols) continue;
    line.push_back(static_cast<char>(ch));
    Put(masked ? '*' : static_cast<uint8_t>(ch));
    backend_.Changed(screen_);
  }
  NewLine();
  backend_.Changed(screen_);
  return line;
}

void Console::Sleep(double seconds) {
  backend_.Show(screen_);
  backend_.Sleep(seconds);
}

void Console::Finish() { backend_.Finish(screen_); }

}  // namespace platform
