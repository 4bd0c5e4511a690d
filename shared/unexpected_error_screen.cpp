/*
 * Draws a heading and two labelled values on the given console, placed and coloured by the layout,
 * with the message text looked up through ERRHNDL.
 */
#include "shared/unexpected_error_screen.h"

#include "platform/dos_colours.h"
#include "shared/errhndl.h"
#include "shared/number_format.h"

namespace shared {

namespace {
// The label is printed without ending the line, so the value follows it directly on the same row
// and then ends it.
void PrintLabelled(platform::Console& con, const ScreenText& label, std::string_view value, int valueColour) {
  con.Locate(label.row, label.col);
  con.Color(label.colour, platform::kBlack);
  con.Print(label.text, false);
  con.Color(valueColour, platform::kBlack);
  con.Print(value, true);
}
}  // namespace

void UnexpectedErrorScreen(platform::Console& con, const UnexpectedErrorLayout& layout, int number) {
  con.Locate(layout.heading.row, layout.heading.col);
  con.Color(layout.heading.colour, platform::kBlack);
  con.Print(layout.heading.text, true);
  PrintLabelled(con, layout.numberLabel, ConsoleNumber(number), layout.numberColour);
  PrintLabelled(con, layout.messageLabel, ERRHNDL(number), layout.messageColour);
}

}  // namespace shared
