// The editor's start-up checks and the screens it ends on: each failure of
// the board's set-up shows its own screen, leaves the board's files as they
// were and ends with status 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "editor/editor_state.h"
#include "editor/fatal_error.h"
#include "editor/startup.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "support/board_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::Board;
using testsupport::HasText;
using testsupport::MakeUser;

// Runs start-up into one failure after another and compares the resulting screen, text and
// colours, with a table of expected pieces. The layouts serve two kinds of test: some call the
// screen functions directly and catch ProgramExit, others spoil a temporary board and take the
// status that RunEditorMain returns. The board tests take a snapshot of the files after the
// spoiling and compare it after the run. Injected faults live outside the fixture, so they are
// cleared around each run and again in TearDown. The last test takes set-ups just inside the
// limits and expects the record screen instead.
struct Piece {
  int row;
  int col;
  std::string text;
  int fg;
};
using ScreenLayout = std::vector<Piece>;

// Every piece stands at its place in its colour on black, and nothing else
// is on the screen.
void ExpectScreen(const platform::Screen& s, const ScreenLayout& layout) {
  // The wanted text of each row is pieced together here, so that stray text between or beside the
  // pieces fails too, which HasText on single pieces would not show.
  std::map<int, std::string> rows;
  for (const auto& p : layout) {
    EXPECT_TRUE(HasText(s, p.row, p.col, p.text, p.fg, 0));
    std::string& r = rows[p.row];
    // Columns count from 1, strings from 0. "CORBIEL.CFG" at column 26 needs a row of 25 + 11 = 36
    // characters. The row only grows, and gaps between pieces become blanks.
    if (r.size() < static_cast<size_t>(p.col - 1 + p.text.size())) r.resize(p.col - 1 + p.text.size(), ' ');
    r.replace(p.col - 1, p.text.size(), p.text);
  }
  for (int row = 1; row <= platform::kRows; ++row) {
    // A row without pieces must be empty. Blanks at the end are dropped because Trimmed is
    // compared: a piece may end in a blank, as in row 2 of kFileNotFound.
    std::string want = rows.count(row) ? rows[row] : "";
    while (!want.empty() && want.back() == ' ') want.pop_back();
    EXPECT_EQ(testsupport::Trimmed(s, row), want) << "row " << row;
    // The background is checked in blank cells as well, since a coloured cell without text would
    // pass the comparison above.
    for (int col = 1; col <= platform::kCols; ++col) EXPECT_EQ(s.at(row, col).bg, 0) << row << "," << col;
  }
}

// A row in several colours is split where the colour changes, and each piece starts where the one
// before ends: 25 characters from column 1, then the name at 26, then 26 + 11 = 37. A change to a
// text moves the columns after it.
const ScreenLayout kConfigMissing = {
    {1, 1, "               The file '", 9},
    {1, 26, "CORBIEL.CFG", 14},
    {1, 37, "' is not in this directory.", 9},
    {3, 1, "  Please execute CORBIEL in the directory where '", 9},
    {3, 50, "CORBIEL.CFG", 14},
    {3, 61, "' can be found.", 9},
};
// One screen for several causes: a main directory that cannot be used, a configuration without a
// second line, and a missing FAREA.DAT or MCONF.DAT.
const ScreenLayout kWrongPath = {
    {1, 1, "       You have entered an incorrect pathname in the CORBIEL.CFG file.", 9},
    {3, 1, "           Please check out ALL paths to see if they are correct.", 15},
};
// Differs from kConfigMissing in when the file fails: that one is for a file absent from the
// outset, this one for an open that reports ENOENT although the file is there. Spelling and
// capitals are compared as they stand.
const ScreenLayout kFileNotFound = {
    {1, 1, "   Either the file '", 9},
    {1, 21, "CORBIEL.CFG", 14},
    {1, 32, "' is not in this directory OR Neccesary Files ", 9},
    {2, 1, "     could Not be Found. ", 9},
    {4, 1, "   Please execute CORBIEL in the directory where '", 8},
    {4, 51, "CORBIEL.CFG", 14},
    {4, 62, "' can be found", 8},
    {5, 1, "     or check your setup in the Configuration File.", 8},
};
// Either conference file being empty is enough for this screen. A file with a few bytes, too short
// to count as a record, ends on error 9 instead.
const ScreenLayout kEmptyConference = {
    {3, 5, "Sorry, Corbiel Cannot Run if your MCONF.DAT or FAREA.DAT files are not", 9},
    {4, 1, "populated with DATA.", 9},
    {5, 3, "Please create some message conferences or file conferences so that you can", 8},
    {6, 1, "use Corbiel.", 8},
};
// Checked through error number 186 in the direct drawing test.
const ScreenLayout kBackupFailed = {
    {4, 4, "Something is Wrong with your Disk. I was Unable to Backup the Data File.", 9},
    {5, 4, "Please check that the Drive door (if any) is closed and that the Disk is", 8},
    {6, 4, "formatted and ready.  In addition, Check if you have enough FREE SPACE!!", 8},
};
// Stands for two error numbers, 59 and 63, and for a user file whose last record does not begin
// with a letter.
const ScreenLayout kNotUserFile = {
    {2, 15, "This is NOT a Dunvik ", 9},
    {2, 36, "v2.x ", 14},
    {2, 41, "or above user data file!!", 9},
    {3, 17, "Please check your version number and try again.", 9},
};
// numberText brings its own blanks: a positive number has one on both sides, a negative one has
// its sign in place of the first. So 61 is passed as " 61 " and shows two blanks after "Number",
// while -5 is passed as "-5 ".
ScreenLayout Unexpected(const std::string& numberText, const std::string& message) {
  return {
      {2, 1, "UNEXPECTED ERROR!! Please report the following information to the author:", 15},
      {3, 1, "Error Number " + numberText, 9},
      {4, 1, "Error Message: ", 14},
      {4, 16, message, 2},
  };
}
// The last line is 80 characters from column 2: its final character goes
// on at the start of the next row, as the console wraps it.
const ScreenLayout kPathError = {
    {2, 2, "The path &/or filename specified (for one of the data files)", 15},
    {4, 2, "in the configuration file (CORBIEL.CFG) does not exist.", 9},
    {6, 2, "Please check ALL lines in the configuration file for errors and restart CORBIEL", 8},
    {7, 1, ".", 8},
};
// Row 2 is one sentence in three pieces: 11 characters from column 25 lead to 36, and 11 more to
// 47.
const ScreenLayout kExecutable = {
    {2, 25, "This is an ", 14},
    {2, 36, "executable ", 31},
    {2, 47, "file.", 14},
    {3, 24, "This is NOT the User Data File.", 9},
    {4, 33, "Try Again!", 8},
};

// ---- The handler's screens, drawn directly ----

struct FatalCase {
  // The value handed to FatalError. Several numbers may share a layout, as 101 and 112 do.
  int number;
  ScreenLayout layout;
};

// Numbers without a screen of their own fall to the general one. There 61 and 9 have a message,
// while 10 and -5 show "Unknown Error", so a number outside the known ones, even a negative one,
// must still end in a proper screen.
TEST(FatalScreens, EachNumberDrawsItsScreenAndExitsWithOne) {
  const std::vector<FatalCase> cases = {
      {1, kConfigMissing},
      {112, kWrongPath},
      {101, kWrongPath},
      {53, kFileNotFound},
      {123, kEmptyConference},
      {186, kBackupFailed},
      {59, kNotUserFile},
      {63, kNotUserFile},
      {61, Unexpected(" 61 ", "Disk full")},
      {9, Unexpected(" 9 ", "Subscript out of range")},
      {10, Unexpected(" 10 ", "Unknown Error")},
      {-5, Unexpected("-5 ", "Unknown Error")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("fatal error " + std::to_string(c.number));
    testsupport::ConsoleRig rig;
    // An editor may have left a coloured background and text behind.
    rig.con.Color(14, 1);
    // Row 20 lies below all the layouts, so this text goes away only if the handler clears the
    // screen. The blue background set before it must be gone as well.
    rig.con.Locate(20, 1);
    rig.con.Print("left over from an editor");
    try {
      // FatalError leaves by throwing ProgramExit, so the next line is reached only if it returns.
      // ADD_FAILURE does not stop the test, and the screen is still compared.
      editor::FatalError(rig.con, c.number);
      ADD_FAILURE() << "FatalError returned";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
    }
    ExpectScreen(rig.con.screen(), c.layout);
    // Stricter than the board tests below, which forbid only waits for a key.
    EXPECT_TRUE(rig.backend.waits().empty()) << "a fatal screen waits for nothing";
  }
}

// These two screens have functions of their own and are not reached through an error number, but
// they must leave in the same way, with ProgramExit and status 1.
TEST(FatalScreens, StartUpsOwnScreensEndWithStatusOne) {
  const std::vector<std::pair<std::function<void(platform::Console&)>, ScreenLayout>> cases = {
      {editor::PathErrorScreen, kPathError},
      {editor::ExecutableFileScreen, kExecutable},
  };
  for (const auto& [draw, layout] : cases) {
    testsupport::ConsoleRig rig;
    rig.con.Color(7, 4);
    // Clearing with background 4 colours the whole screen, so the function has to repaint the
    // cells it writes nothing to.
    rig.con.Cls();
    try {
      draw(rig.con);
      ADD_FAILURE() << "screen returned";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, 1);
    }
    ExpectScreen(rig.con.screen(), layout);
  }
}

// ---- Start-up on a board, one failure at a time ----

using Snapshot = std::map<std::string, std::string>;

// Every file of the board but the backup (which start-up may make).
Snapshot TakeSnapshot(const Board& b) {
  // Maps the path relative to the board to the file's bytes. Comparing two maps therefore shows a
  // file added, removed or renamed as well as one with changed contents.
  Snapshot out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(b.dir.path())) {
    if (!e.is_regular_file()) continue;
    std::string rel = std::filesystem::relative(e.path(), b.dir.path()).string();
    if (rel == "MWORK/USRS.DAT") continue;
    out[rel] = testsupport::ReadFileBytes(e.path());
  }
  return out;
}

// Three sound names, so that the user file is wrong only where a case makes it so.
std::vector<shared::UserRecord> ThreeUsers() {
  return {MakeUser("John Smith"), MakeUser("Mary Jones"), MakeUser("Zed Zulu")};
}

void WriteConfig(const Board& b, const std::string& text) { b.dir.Write("CORBIEL.CFG", text); }
// The order matters: the first line is the user file, the second the main directory.
std::string Lines(const std::string& a, const std::string& b) { return a + "\r\n" + b + "\r\n"; }

// Writes raw over the first bytes of a complete record, past the field setters, so that any byte
// can be placed there, a NUL included. What MakeUser put after them stays, which does no harm
// because the cases turn on the first character. raw must fit into the record.
shared::UserRecord UserNamed(const std::string& raw) {
  shared::UserRecord u = MakeUser("Someone");
  for (size_t i = 0; i < raw.size(); ++i) u.data()[i] = static_cast<uint8_t>(raw[i]);
  return u;
}

struct StartCase {
  const char* name;
  // Runs on a finished board and before the snapshot, so its own damage does not count as a change
  // made by start-up.
  std::function<void(Board&)> breakIt;
  ScreenLayout layout;
};

class StartUpFailure : public ::testing::Test {
 protected:
  // Covers a test that ends before its own clearing, so that no fault reaches the next test.
  void TearDown() override { platform::faults::ClearAll(); }

  // Runs the editor in the board's directory with no keys to give.
  int Run(const Board& b, testsupport::ConsoleRig& rig, const std::string& cmd = "") {
    // CORBIEL.CFG is looked for in the current directory, so the run has to begin in the board's.
    testsupport::ChangeDir cd(b.dir.path());
    return editor::RunEditorMain(rig.con, cmd);
  }
};

// The sizes sit on the limits of rounding, where halves go to the even number. For FAREA.DAT 256 /
// 512 = 0.5 gives 0 records, as does 50 / 100 for MCONF.DAT and 128 / 256 for the user file; a
// file that has bytes but no record ends on error 9. A user file of 32768 records is one more than
// a 16-bit signed count can hold, hence error 6.
TEST_F(StartUpFailure, EachBrokenSetUpEndsOnItsScreenWritingNone) {
  // The first characters tried lie just outside the letters: "@" comes right before "A" and "{"
  // right after "z". With one byte appended the file has 3 * 256 + 1 = 769 bytes, which is no
  // whole number of records, and it is refused although the extra byte is a letter.
  const std::vector<StartCase> cases = {
      {"no configuration file", [](Board& b) { std::filesystem::remove(b.dir.path() / "CORBIEL.CFG"); },
       kConfigMissing},
      {"configuration of one line", [](Board& b) { WriteConfig(b, b.userFile() + "\r\n"); }, kWrongPath},
      {"main directory missing", [](Board& b) { WriteConfig(b, Lines(b.userFile(), b.mainDir() + "/GONE")); },
       kWrongPath},
      {"main directory after a blank", [](Board& b) { WriteConfig(b, Lines(b.userFile(), " " + b.mainDir())); },
       kWrongPath},
      {"main directory with a comment", [](Board& b) { WriteConfig(b, Lines(b.userFile(), b.mainDir() + ",main")); },
       kWrongPath},
      {"main directory is a file", [](Board& b) { WriteConfig(b, Lines(b.userFile(), b.userFile())); },
       kWrongPath},
      {"file areas missing", [](Board& b) { std::filesystem::remove(b.dir.path() / "MWORK/FAREA.DAT"); },
       kWrongPath},
      {"message conferences missing", [](Board& b) { std::filesystem::remove(b.dir.path() / "MWORK/MCONF.DAT"); },
       kWrongPath},
      {"file areas empty", [](Board& b) { b.dir.Write("MWORK/FAREA.DAT", ""); }, kEmptyConference},
      {"message conferences empty", [](Board& b) { b.dir.Write("MWORK/MCONF.DAT", ""); }, kEmptyConference},
      {"file areas of half a record", [](Board& b) { b.dir.Write("MWORK/FAREA.DAT", std::string(256, 'x')); },
       Unexpected(" 9 ", "Subscript out of range")},
      {"file areas of one byte", [](Board& b) { b.dir.Write("MWORK/FAREA.DAT", "x"); },
       Unexpected(" 9 ", "Subscript out of range")},
      {"message conferences of half a record", [](Board& b) { b.dir.Write("MWORK/MCONF.DAT", std::string(50, 'x')); },
       Unexpected(" 9 ", "Subscript out of range")},
      {"user file entry empty", [](Board& b) { WriteConfig(b, Lines("", b.mainDir())); }, kPathError},
      {"user file missing", [](Board& b) { WriteConfig(b, Lines(b.mainDir() + "/MWORK/NOUSERS.DAT", b.mainDir())); },
       kPathError},
      {"user file after a blank", [](Board& b) { WriteConfig(b, Lines(" " + b.userFile(), b.mainDir())); },
       kPathError},
      {"user file of half a record", [](Board& b) { b.dir.Write("MWORK/USERS.DAT", std::string(128, 'A')); },
       Unexpected(" 9 ", "Subscript out of range")},
      {"user file of one byte", [](Board& b) { b.dir.Write("MWORK/USERS.DAT", "A"); },
       Unexpected(" 9 ", "Subscript out of range")},
      {"user file too long for the count",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", std::string(256 * 32768, 'A')); },
       Unexpected(" 6 ", "Overflow")},
      // The program test comes first: a program file whose last "record"
      // would also fail the name test still shows the program screen.
      {"a program named as the user file",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", "MZ" + std::string(510, '\x90') + "1"); }, kExecutable},
      {"last name begins with a digit",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed("2Pac")})); },
       kNotUserFile},
      {"last name begins with a blank",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed(" Bo")})); },
       kNotUserFile},
      {"last name begins just below A",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed("@x")})); },
       kNotUserFile},
      {"last name begins above z",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed("{x")})); },
       kNotUserFile},
      {"last name empty",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed(std::string(1, '\0'))})); },
       kNotUserFile},
      {"one byte appended",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes(ThreeUsers()) + "Z"); },
       kNotUserFile},
      {"configuration gone when it is read",
       [](Board&) { platform::faults::Inject(platform::faults::Op::Open, ENOENT, 1); }, kFileNotFound},
      {"configuration unreadable",
       [](Board&) { platform::faults::Inject(platform::faults::Op::Read, EIO, 0, 1000); },
       Unexpected(" 57 ", "Device I/O error")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(ThreeUsers());
    // Planted so that a failing start-up can be seen to leave an older backup alone.
    board.dir.Write("MWORK/USRS.DAT", "an earlier backup");
    // Must come before breakIt, since two of the cases inject their fault there.
    platform::faults::ClearAll();
    c.breakIt(board);
    Snapshot before = TakeSnapshot(board);
    testsupport::ConsoleRig rig;
    EXPECT_EQ(Run(board, rig), 1);
    // A fault that the run did not use up must not hit the reads below or the next board.
    platform::faults::ClearAll();
    ExpectScreen(rig.con.screen(), c.layout);
    EXPECT_TRUE(rig.backend.sleeps().empty());
    for (const auto& w : rig.backend.waits()) EXPECT_NE(w.kind, platform::ScriptedBackend::Wait::Key);
    EXPECT_EQ(TakeSnapshot(board), before) << "a board file changed";
    // Read separately because TakeSnapshot leaves this file out.
    EXPECT_EQ(board.dir.Read("MWORK/USRS.DAT"), "an earlier backup");
  }
}

// A drive without its DOS_DRIVE_X ends on the screen of a path that is not
// there, as it stands; the two notes after it name the path whose check
// failed and the variable. A path that is not there on a mapped drive or
// on the host gets the screen alone.
TEST_F(StartUpFailure, AnUnmappedDriveIsNamedAfterTheScreen) {
  ::unsetenv("DOS_DRIVE_Q");
  struct Case {
    const char* name;
    // A function rather than a string, because the board's paths are known only once the board
    // exists.
    std::function<std::string(const Board&)> config;
    ScreenLayout layout;
    std::string namedPath;  // empty: no notes
  };
  // In the first case both entries are on drive Q and the notes name the main directory, so that
  // is the one checked first. In the second the path is repeated in the small letters of the
  // configuration, while the drive and the variable are given as Q.
  const std::vector<Case> cases = {
      {"main directory on drive Q", [](const Board&) { return Lines("Q:\\DUNVIK\\MWORK\\USERS.DAT", "Q:\\DUNVIK\\"); },
       kWrongPath, "Q:\\DUNVIK\\"},
      {"user file on drive q", [](const Board& b) { return Lines("q:\\dunvik\\mwork\\users.dat", b.mainDir()); },
       kPathError, "q:\\dunvik\\mwork\\users.dat"},
      {"main directory missing on the host",
       [](const Board& b) { return Lines(b.userFile(), b.mainDir() + "/GONE"); }, kWrongPath, ""},
      {"user file missing on a mapped drive",
       [](const Board& b) { return Lines("R:\\MWORK\\NOUSERS.DAT", b.mainDir()); }, kPathError, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(ThreeUsers());
    // Drive R stands for the board itself, so in the last case the drive is found and just the
    // file is missing.
    testsupport::ScopedEnv mapped("DOS_DRIVE_R", board.dir.str());
    WriteConfig(board, c.config(board));
    testsupport::ConsoleRig rig;
    EXPECT_EQ(Run(board, rig), 1);
    ExpectScreen(rig.con.screen(), c.layout);
    // Stays empty for a case without a named path, so the comparison below also proves that no
    // notes were left.
    std::vector<std::string> want;
    if (!c.namedPath.empty())
      want = {"corbiel: " + c.namedPath + " names drive Q:, and DOS_DRIVE_Q is not set",
              "corbiel: set DOS_DRIVE_Q to the directory that drive Q: stands for, e.g. DOS_DRIVE_Q=/srv/bbs corbiel"};
    EXPECT_EQ(rig.con.notesAfterScreen(), want);
  }
}

// ---- Set-ups that pass ----

// Start-up reads no key: the first key wait is the record screen's prompt.
bool ReachedRecordScreen(const testsupport::ConsoleRig& rig) {
  // Returns at the first key wait, whatever it shows; a prompt that comes later does not count.
  // Row 25 must begin with the text, not merely contain it. Without a key wait the answer is
  // false.
  for (const auto& w : rig.backend.waits())
    if (w.kind == platform::ScriptedBackend::Wait::Key) return w.screen.Text(25).find("Choose: [") == 0;
  return false;
}

// The counterparts of the failures above. "A" and "z" themselves are accepted as first letters,
// and "Mz" is not taken for the program mark "MZ". 1280 / 512 = 2.5 gives 2 file areas and 51 /
// 100 = 0.51 gives 1 conference, so neither table is empty.
TEST_F(StartUpFailure, BoundaryCasesThatPassReachTheRecordScreen) {
  const std::vector<std::pair<const char*, std::function<void(Board&)>>> cases = {
      {"main directory with a final backslash", [](Board& b) { WriteConfig(b, Lines(b.userFile(), b.mainDir() + "\\")); }},
      {"LF line ends", [](Board& b) { WriteConfig(b, b.userFile() + "\n" + b.mainDir() + "\n"); }},
      {"no line end after the last entry", [](Board& b) { WriteConfig(b, b.userFile() + "\r\n" + b.mainDir()); }},
      {"names in other letter case", [](Board& b) {
         // Start-up asks for these names in capitals, so the lookup has to find a file whose
         // letter case differs. The entry for the user file is tried in small letters too, with
         // backslashes.
         std::filesystem::rename(b.dir.path() / "MWORK/FAREA.DAT", b.dir.path() / "MWORK/farea.dat");
         WriteConfig(b, Lines(b.mainDir() + "\\mwork\\users.dat", b.mainDir()));
       }},
      {"last name begins with A",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({UserNamed("Mz is no program"), UserNamed("A")})); }},
      {"last name begins with z",
       [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann"), UserNamed("zz")})); }},
      {"one record", [](Board& b) { b.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann")})); }},
      {"file areas of 2.5 records", [](Board& b) { b.dir.Write("MWORK/FAREA.DAT", std::string(1280, '\0')); }},
      {"message conferences of 0.51 records", [](Board& b) { b.dir.Write("MWORK/MCONF.DAT", std::string(51, '\0')); }},
  };
  for (const auto& [name, setUp] : cases) {
    SCOPED_TRACE(name);
    Board board(ThreeUsers());
    setUp(board);
    Snapshot before = TakeSnapshot(board);
    testsupport::ConsoleRig rig;
    EXPECT_EQ(Run(board, rig), 0);
    // Judged by the screen kept with the wait, since the session has already cleared the present
    // one.
    EXPECT_TRUE(ReachedRecordScreen(rig));
    // The keys ran out at the prompt: the session ends as a quit, cleared.
    for (int row = 1; row <= platform::kRows; ++row) EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), row));
    EXPECT_EQ(TakeSnapshot(board), before) << "a board file changed";
  }
}

}  // namespace
