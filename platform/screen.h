#pragma once
// The DOS text screen as data: 80 x 25 cells of a code page 437 byte and its
// colours, and the cursor. Backends only show this; tests read it.
#include <array>
#include <cstdint>
#include <string>

namespace platform {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0..31; 16..31 blink
  uint8_t bg = 0;  // 0..7
  bool operator==(const Cell&) const = default;
};

struct Screen {
  std::array<std::array<Cell, kCols>, kRows> cells{};
  int row = 1;  // 1..25
  int col = 1;  // 1..81; 81 means "after column 80", the next character wraps
  bool cursorVisible = true;
  int shapeStart = 7;  // scan lines of the cursor, 0..7
  int shapeStop = 7;
  int fg = 7;
  int bg = 0;
  int border = 0;

  const Cell& at(int r, int c) const { return cells[r - 1][c - 1]; }
  Cell& at(int r, int c) { return cells[r - 1][c - 1]; }
  // The bytes of a row (or of columns c1..c2 of it), as code page 437 bytes.
  std::string Text(int r, int c1 = 1, int c2 = kCols) const;
  bool operator==(const Screen&) const = default;
};

}  // namespace platform
