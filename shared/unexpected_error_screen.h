#pragma once
// The screen both programs end on for a run-time error they have no screen
// of their own for: a heading, then the number and its message text, each
// after a label. The programs place and colour it each in their own way.
#include <string_view>

#include "platform/console.h"

namespace shared {

struct ScreenText {
  int row;
  int col;
  std::string_view text;
  int colour;
};

struct UnexpectedErrorLayout {
  ScreenText heading;      // the line is ended after it
  ScreenText numberLabel;  // the number follows it in numberColour
  int numberColour;
  ScreenText messageLabel;  // the message text follows it in messageColour
  int messageColour;
};

// Draws the layout's three lines for the error number on black; the screen
// is not cleared first.
void UnexpectedErrorScreen(platform::Console& con, const UnexpectedErrorLayout& layout, int number);

}  // namespace shared
