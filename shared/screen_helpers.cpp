/*
 * Draws text and waits through the console it is handed, keeping no state of its own. What lasts
 * between calls is the console's cursor and colours: CENTER and PrintPieces set theirs on black,
 * while ClearLine paints with whatever is current. The in-use screen is a cleared screen filled by
 * CENTER.
 */
#include "shared/screen_helpers.h"

#include <string>

#include "platform/dos_colours.h"
#include "shared/number_format.h"

namespace shared {

using namespace platform::colours;

void CENTER(platform::Console& con, std::string_view text, int row, int colour) {
  // Half the length, ties to even: 5 characters give 40 - 2 = 38, 7 give 40 - 4 = 36. Up to 78
  // keep the column at 1 or more.
  int column = 40 - static_cast<int>(RoundHalfEven(static_cast<double>(text.size()) / 2.0));
  con.Locate(row, column);
  con.ShowCursor(false);
  con.Color(colour == kBlack ? kLightGrey : colour, kBlack);
  con.Print(text, true);
}

void ClearLine(platform::Console& con, int row) {
  con.Locate(row, 1);
  con.Print(std::string(80, ' '), true);
}

void ClearLine(platform::Console& con, int first, int last) {
  for (int row = first; row <= last; ++row) ClearLine(con, row);
}

void PrintPieces(platform::Console& con, std::initializer_list<Piece> pieces, bool lineEnd) {
  PrintPieces(con, std::span<const Piece>(pieces.begin(), pieces.size()), lineEnd);
}

void PrintPieces(platform::Console& con, std::span<const Piece> pieces, bool lineEnd) {
  for (const Piece& p : pieces) {
    con.Color(p.colour, kBlack);
    con.Print(p.text, false);
  }
  if (lineEnd) con.NewLine();
}

void PrintPieces(platform::Console& con, int row, int col, std::initializer_list<Piece> pieces,
                 bool lineEnd) {
  con.Locate(row, col);
  PrintPieces(con, pieces, lineEnd);
}

void InUseScreen(platform::Console& con, std::string_view holderLine) {
  // In black whatever colours the screen was left in, as every final screen.
  con.Color(kLightGrey, kBlack);
  con.Cls();
  CENTER(con, "USERS.DAT is in use by another program.", 12, kLightRed);
  CENTER(con, "Close it and try again.", 13, kLightGrey);
  if (!holderLine.empty()) CENTER(con, holderLine, 15, kDarkGrey);
}

int RandomColour(platform::Random& rnd, int top) {
  // Rounding gives 0 and top half the share of the values between: with top 3, only products up to
  // 0.5 give 0.
  return static_cast<int>(RoundHalfEven(static_cast<double>(rnd.Next()) * static_cast<double>(top)));
}

void DELAY(platform::Console& con, int seconds) {
  if (seconds <= 0) return;
  double start = con.Timer();
  for (;;) {
    double elapsed = con.Timer() - start;
    // From 86390 to 5 is -86385, which becomes 15 seconds.
    if (elapsed < 0) elapsed += 86400;  // the clock went past midnight
    if (elapsed >= seconds) return;
    con.Sleep(seconds - elapsed);
  }
}

}  // namespace shared
