/*
 * Turns the screen model into lines of text with optional colour codes. WriteScreenText finds the
 * last row and column worth writing, then sends colours and characters through a Sink over the
 * caller's buffer; ScreenText wraps it with a string large enough for the worst case. Output past
 * the buffer's end is dropped without an error.
 */
#include "platform/terminal_text.h"

#include <cstring>

#include "platform/cp437.h"

namespace platform {
namespace {

struct Sink {
  char* out;
  size_t cap;
  size_t n = 0;
  void Put(const char* p, size_t len) {
    if (len > cap - n) len = cap - n;
    std::memcpy(out + n, p, len);
    n += len;
  }
  void Put(const char* p) { Put(p, std::strlen(p)); }
  // Digits come out lowest first, so they are collected and sent in reverse; v must not be
  // negative.
  void PutNumber(int v) {
    char digits[12];
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    while (k > 0) Put(&digits[--k], 1);
  }
};

bool BlankGlyph(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

// A cell that would leave nothing to see where the terminal shows nothing.
bool ShowsNothing(const Cell& c, ColourMode colours) {
  // A blank on a coloured background is still visible, so it counts as content when colours are
  // written.
  return BlankGlyph(c.ch) && (colours == ColourMode::None || c.bg == 0);
}

int RowEnd(const Screen& s, int row, ColourMode colours) {
  for (int col = kCols; col >= 1; --col)
    if (!ShowsNothing(s.at(row, col), colours)) return col;
  return 0;
}

void PutColours(Sink& sink, const Cell& c, ColourMode colours) {
  int fg = c.fg & 15;
  int ansiFg = AnsiColour(fg & 7);
  // The leading 0 resets blink and bold left by the cell before. An fg of 12 then gives 91 in
  // sixteen colours and 1;31 in eight.
  sink.Put("\x1b[0;");
  if (c.fg & 16) sink.Put("5;");
  if (colours == ColourMode::Sixteen) {
    sink.PutNumber(fg >= 8 ? 90 + ansiFg : 30 + ansiFg);
  } else {
    if (fg >= 8) sink.Put("1;");
    sink.PutNumber(30 + ansiFg);
  }
  sink.Put(";");
  sink.PutNumber(40 + AnsiColour(c.bg & 7));
  sink.Put("m");
}

}  // namespace

int AnsiColour(int dosColour) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[dosColour & 7];
}

size_t WriteScreenText(const Screen& s, const TextStyle& style, char* out, size_t cap) {
  Sink sink{out, cap};
  int last = 0;
  for (int row = 1; row <= kRows; ++row)
    if (RowEnd(s, row, style.colours) > 0) last = row;
  for (int row = 1; row <= last; ++row) {
    int end = RowEnd(s, row, style.colours);
    bool coloured = false;
    Cell previous;
    for (int col = 1; col <= end; ++col) {
      const Cell& c = s.at(row, col);
      // Codes go out only where the colours change; previous is not read until the row's first
      // cell has set it.
      if (style.colours != ColourMode::None && (!coloured || c.fg != previous.fg || c.bg != previous.bg)) {
        PutColours(sink, c, style.colours);
        coloured = true;
        previous = c;
      }
      if (style.utf8) {
        char bytes[4];
        sink.Put(bytes, EncodeUtf8(Cp437ToUnicode(c.ch), bytes));
      } else {
        char ascii = Cp437ToAscii(c.ch);
        sink.Put(&ascii, 1);
      }
    }
    if (coloured) sink.Put("\x1b[0m");
    sink.Put("\n");
  }
  return sink.n;
}

std::string ScreenText(const Screen& s, const TextStyle& style) {
  // Every cell with its own colours and a 4-byte character, and the row ends.
  std::string text(kRows * (kCols * 24 + 8), '\0');
  // A cell takes at most 14 bytes of colour codes and 4 of character, and a row end 5, so nothing
  // is cut.
  text.resize(WriteScreenText(s, style, text.data(), text.size()));
  return text;
}

}  // namespace platform
