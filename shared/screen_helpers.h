#pragma once
// The small screen routines every screen uses.
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/random.h"

namespace shared {

// The text centred on the row in the colour (0 shows as 7) on black; the
// line is ended and the cursor left hidden.
void CENTER(platform::Console& con, std::string_view text, int row, int colour);
// 80 blanks over the row in the current colours, then a line end.
void ClearLine(platform::Console& con, int row);
// Rows first to last, each as above, in increasing order.
void ClearLine(platform::Console& con, int first, int last);
// A text of a screen item in its own colour; items are made of pieces
// printed one after another on black.
struct Piece {
  std::string_view text;
  int colour;
};
// The pieces at the cursor, the line ended after the last when lineEnd.
void PrintPieces(platform::Console& con, std::initializer_list<Piece> pieces, bool lineEnd);
void PrintPieces(platform::Console& con, std::span<const Piece> pieces, bool lineEnd);
void PrintPieces(platform::Console& con, int row, int col, std::initializer_list<Piece> pieces, bool lineEnd);
// The screen of a program that finds USERS.DAT held by another one: the
// screen cleared, the two lines centred, and below them, where only the
// board's lock file showed the holder, the line that names it. The caller
// then ends with status 1.
void InUseScreen(platform::Console& con, std::string_view holderLine = {});
// A colour drawn at random: the next number from [0, 1) times top, rounded
// half to even (0 to top). The product is taken exactly, whatever the top.
int RandomColour(platform::Random& rnd, int top);
// Wait whole seconds (a wait that spans midnight still ends on time).
void DELAY(platform::Console& con, int seconds);

}  // namespace shared
