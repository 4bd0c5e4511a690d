/*
 * Draws centred lines, blank rows and coloured pieces on the console it is handed, and waits by
 * that console's clock.
 */
#include "shared/screen_helpers.h"

#include <string>

#include "shared/number_format.h"

namespace shared {

void CENTER(platform::Console& con, std::string_view text, int row, int colour) {
  // Five characters start at 40 - 2 = 38, seven at 40 - 4 = 36. Beyond 78 characters the column
  // would fall below 1.
  int column = 40 - static_cast<int>(RoundHalfEven(static_cast<double>(text.size()) / 2.0));
  con.Locate(row, column);
  con.ShowCursor(false);
  con.Color(colour == 0 ? 7 : colour, 0);
  con.Print(text, true);
}

void ClearLine(platform::Console& con, int row) {
  con.Locate(row, 1);
  con.Print(std::string(80, ' '), true);
}

void PrintPieces(platform::Console& con, std::initializer_list<Piece> pieces, bool lineEnd) {
  for (const Piece& p : pieces) {
    con.Color(p.colour, 0);
    con.Print(p.text, false);
  }
  if (lineEnd) con.NewLine();
}

void PrintPieces(platform::Console& con, int row, int col, std::initializer_list<Piece> pieces,
                 bool lineEnd) {
  con.Locate(row, col);
  PrintPieces(con, pieces, lineEnd);
}

void InUseScreen(platform::Console& con) {
  // In black whatever colours the screen was left in, as every final screen.
  con.Color(7, 0);
  con.Cls();
  CENTER(con, "USERS.DAT is in use by another program.", 12, 12);
  CENTER(con, "Close it and try again.", 13, 7);
}

void DELAY(platform::Console& con, int seconds) {
  if (seconds <= 0) return;
  double start = con.Timer();
  // The time is measured again after each sleep, so one that ends early is followed by another for
  // the remainder. Started at 86398 and read at 1, elapsed is -86397 + 86400 = 3.
  for (;;) {
    double elapsed = con.Timer() - start;
    if (elapsed < 0) elapsed += 86400;  // the clock went past midnight
    if (elapsed >= seconds) return;
    con.Sleep(seconds - elapsed);
  }
}

}  // namespace shared
