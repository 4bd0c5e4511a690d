#pragma once
// The screen written out as lines of text, the way it is left behind when a
// program ends: on a terminal in its colours, elsewhere as plain text.
#include <cstddef>
#include <string>

#include "platform/screen.h"

namespace platform {

enum class ColourMode {
  None,     // plain text, no escape codes
  Eight,    // eight colours; the bright ones bold
  Sixteen,  // sixteen colours
};

struct TextStyle {
  ColourMode colours = ColourMode::None;
  bool utf8 = true;  // characters in UTF-8, else the nearest ASCII
};

// The terminal (ANSI) number of DOS colour 0..7: DOS counts blue, green,
// red; the terminal red, green, blue.
int AnsiColour(int dosColour);

// Rows 1 to the last row that shows anything, each ending in a line feed,
// trailing blanks left out. Writes at most cap bytes and returns how many;
// it allocates nothing, so a signal handler may use it.
size_t WriteScreenText(const Screen& s, const TextStyle& style, char* out, size_t cap);
std::string ScreenText(const Screen& s, const TextStyle& style);

}  // namespace platform
