/*
 * Draws a closing screen and then throws platform::ProgramExit{1}, so control never comes back
 * from its four public functions. FatalError chooses the screen by error number, while the other
 * three have one fixed screen each. The drawing functions in the unnamed namespace only place
 * text: they neither clear the screen nor end the program, and count on FatalError to do the first
 * before them and the second after them.
 */
#include "editor/fatal_error.h"

#include <string_view>

#include "platform/dos_colours.h"
#include "platform/errors.h"
#include "shared/screen_helpers.h"
#include "shared/unexpected_error_screen.h"

namespace editor {

namespace {

using platform::kDarkGrey;
using platform::kLightBlue;
using platform::kWhite;
using platform::kYellow;
constexpr int kBlinkingWhite = platform::kWhite + platform::kBlink;

// A fatal screen may come while an editor has blue or red set as the
// background: clear in black so the whole screen is black.
void ClearToBlack(platform::Console& con) {
  // The colour is set before Cls because Cls fills the screen with the background in force at that
  // moment.
  con.Color(platform::kLightGrey, platform::kBlack);
  con.Cls();
}

// Sets the colour on every call, so a piece takes nothing over from the one before. Without
// lineEnd the cursor stays behind the text and the next Put goes on in the same row, which is how
// a file name gets its own colour inside a sentence.
void Put(platform::Console& con, int colour, std::string_view text, bool lineEnd = false) {
  con.Color(colour, platform::kBlack);
  con.Print(text, lineEnd);
}

void ConfigMissingScreen(platform::Console& con) {
  con.Locate(1, 1);
  Put(con, kLightBlue, "               The file '");
  Put(con, kYellow, "CORBIEL.CFG");
  Put(con, kLightBlue, "' is not in this directory.", true);
  con.NewLine();
  Put(con, kLightBlue, "  Please execute CORBIEL in the directory where '");
  Put(con, kYellow, "CORBIEL.CFG");
  Put(con, kLightBlue, "' can be found.", true);
}

void WrongPathScreen(platform::Console& con) {
  con.Locate(1, 1);
  Put(con, kLightBlue, "       You have entered an incorrect pathname in the CORBIEL.CFG file.", true);
  con.NewLine();
  Put(con, kWhite, "           Please check out ALL paths to see if they are correct.", true);
}

void FileNotFoundScreen(platform::Console& con) {
  con.Locate(1, 1);
  Put(con, kLightBlue, "   Either the file '");
  Put(con, kYellow, "CORBIEL.CFG");
  Put(con, kLightBlue, "' is not in this directory OR Neccesary Files ", true);
  Put(con, kLightBlue, "     could Not be Found. ", true);
  // An empty text with the line ended leaves one blank row between the two halves of the message.
  Put(con, kDarkGrey, "", true);
  Put(con, kDarkGrey, "   Please execute CORBIEL in the directory where '");
  Put(con, kYellow, "CORBIEL.CFG");
  Put(con, kDarkGrey, "' can be found", true);
  Put(con, kDarkGrey, "     or check your setup in the Configuration File.", true);
}

void EmptyConferenceScreen(platform::Console& con) {
  shared::CENTER(con, "Sorry, Corbiel Cannot Run if your MCONF.DAT or FAREA.DAT files are not", 3, kLightBlue);
  // CENTER is given its row, but Put prints wherever the cursor stands, so the cursor is placed by
  // hand first.
  con.Locate(4, 1);
  Put(con, kLightBlue, "populated with DATA.", true);
  shared::CENTER(con, "Please create some message conferences or file conferences so that you can", 5, kDarkGrey);
  con.Locate(6, 1);
  Put(con, kDarkGrey, "use Corbiel.", true);
}

void BackupFailedScreen(platform::Console& con) {
  shared::CENTER(con, "Something is Wrong with your Disk. I was Unable to Backup the Data File.", 4, kLightBlue);
  shared::CENTER(con, "Please check that the Drive door (if any) is closed and that the Disk is", 5, kDarkGrey);
  shared::CENTER(con, "formatted and ready.  In addition, Check if you have enough FREE SPACE!!", 6, kDarkGrey);
  con.NewLine();
}

void NotUserFileScreen(platform::Console& con) {
  // Only the first piece is placed: its 21 characters fill columns 15 to 35, so the yellow one
  // starts at column 36.
  con.Locate(2, 15);
  Put(con, kLightBlue, "This is NOT a Dunvik ");
  Put(con, kYellow, "v2.x ");
  Put(con, kLightBlue, "or above user data file!!", true);
  con.Locate(3, 17);
  Put(con, kLightBlue, "Please check your version number and try again.", true);
}

constexpr shared::UnexpectedErrorLayout kUnexpectedError = {
    {2, 1, "UNEXPECTED ERROR!! Please report the following information to the author:", kWhite},
    {3, 1, "Error Number ", kLightBlue},
    kLightBlue,
    {4, 1, "Error Message: ", kYellow},
    platform::kGreen,
};

}  // namespace

void FatalError(platform::Console& con, int number) {
  ClearToBlack(con);
  // Numbers with a screen of their own are matched first; 101 and 112 share one, and so do 59 and
  // 63. Any other number, 7 for instance, falls to the last branch, the one screen that is handed
  // the number.
  if (number == kNoConfigFile)
    ConfigMissingScreen(con);
  else if (number == kNoMainDirectory || number == kNoBoardFile)
    WrongPathScreen(con);
  else if (number == platform::kFileNotFound)
    FileNotFoundScreen(con);
  else if (number == kEmptyConferenceFile)
    EmptyConferenceScreen(con);
  else if (number == kBackupFailed)
    BackupFailedScreen(con);
  else if (number == platform::kBadRecordLength || number == platform::kBadRecordNumber)
    NotUserFileScreen(con);
  else
    shared::UnexpectedErrorScreen(con, kUnexpectedError, number);
  // Files still open close in their destructors as this unwinds to main.
  throw platform::ProgramExit{1};
}

void PathErrorScreen(platform::Console& con) {
  ClearToBlack(con);
  con.Locate(2, 2);
  Put(con, kWhite, "The path &/or filename specified (for one of the data files)", true);
  con.Locate(4, 2);
  Put(con, kLightBlue, "in the configuration file (CORBIEL.CFG) does not exist.", true);
  con.Locate(6, 2);
  Put(con, kDarkGrey, "Please check ALL lines in the configuration file for errors and restart CORBIEL.", true);
  con.NewLine();
  con.NewLine();
  throw platform::ProgramExit{1};
}

void ExecutableFileScreen(platform::Console& con) {
  ClearToBlack(con);
  con.Locate(2, 25);
  Put(con, kYellow, "This is an ");
  Put(con, kBlinkingWhite, "executable ");
  Put(con, kYellow, "file.", true);
  con.Locate(3, 24);
  Put(con, kLightBlue, "This is NOT the User Data File.", true);
  con.Locate(4, 33);
  Put(con, kDarkGrey, "Try Again!", true);
  throw platform::ProgramExit{1};
}

// Leaves the drawing to shared::InUseScreen and, unlike the other endings, does not call
// ClearToBlack itself. An empty holderLine is passed on as it is.
void BoardInUseScreen(platform::Console& con, std::string_view holderLine) {
  shared::InUseScreen(con, holderLine);
  throw platform::ProgramExit{1};
}

}  // namespace editor
