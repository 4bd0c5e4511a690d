// Something other than a file where a board keeps one of its files: a FIFO,
// a device, a directory, a socket, a /proc file. Each program must end at
// once with the screen it shows when that file is not there, and write
// nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/line_file.h"
#include "platform/record_file.h"
#include "shared/file_presence.h"
#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/board_tree.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Board;
using testsupport::EditorRun;
using testsupport::HasText;
using testsupport::MakeUser;
using testsupport::RowShows;
using testsupport::Special;
using testsupport::Tree;

// A program that waits on a FIFO or reads a device without end would hang
// the suite; the watchdog ends the test run instead, as a failure.
class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override { alarm(60); }
  void TearDown() override { alarm(0); }
};

constexpr int kValueColour = 7;  // the record screen's values

const std::vector<std::string> kNames = {"Ann Archer", "Bob Baker", "Cy Cole"};

// Three users; file area 1 and message conference 1 private, each with an
// access file that lets every user in; a protocol menu and an index.
struct SpecialBoard {
  Board board{{MakeUser(kNames[0]), MakeUser(kNames[1]), MakeUser(kNames[2])},
              {{true, "Secret Files"}},
              {{true, "Secret Talk"}}};
  explicit SpecialBoard(bool backupMade) {
    if (backupMade) board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    board.dir.Write("MWORK/F0001.USR", std::string("\1\0\1\0\1\0", 6));
    board.dir.Write("MWORK/M0001.LMR", std::string(24, '\0').replace(2, 1, "\1").replace(10, 1, "\1"));
    board.dir.Write("NWORK/EXTPROT.MNU", "Z Zed Special,ZSPEC.BAT\r\n");
    board.dir.Write("MWORK/USERS.IDX", std::string(18, '\0'));
  }
  fs::path root() const { return board.dir.path(); }
};

// The user file after record 1 is renamed to Mary Jones.
std::string RenamedUsers(const std::string& bytes) {
  shared::UserRecord rec;
  std::copy_n(bytes.begin(), 256, rec.data());
  rec.StoreText(shared::fields::Name, "Mary Jones");
  std::string out = bytes;
  out.replace(0, 256, reinterpret_cast<const char*>(rec.data()), 256);
  return out;
}

::testing::AssertionResult ShowsConfigMissing(const platform::Screen& s) {
  return HasText(s, 1, 26, "CORBIEL.CFG", 14) ? HasText(s, 1, 37, "' is not in this directory.", 9)
                                              : HasText(s, 1, 26, "CORBIEL.CFG", 14);
}
::testing::AssertionResult ShowsWrongPath(const platform::Screen& s) {
  return HasText(s, 1, 1, "       You have entered an incorrect pathname in the CORBIEL.CFG file.", 9);
}
::testing::AssertionResult ShowsPathError(const platform::Screen& s) {
  return HasText(s, 2, 2, "The path &/or filename specified (for one of the data files)", 15);
}
// The list's first entry, with nothing in its access column.
::testing::AssertionResult ListsWithoutAccess(const platform::Screen& s, const std::string& name) {
  if (auto r = HasText(s, 4, 15, name, 15); !r) return r;
  std::string row = testsupport::Trimmed(s, 4);
  if (row.size() > 14 + name.size())
    return ::testing::AssertionFailure() << "an access state is shown: '" << row << "'";
  return ::testing::AssertionSuccess();
}

// Every way the programs open a file: each answers for a special file as
// for a file that is not there (53, or the existence test's false).
TEST_F(SpecialFiles, EveryOpenAnswersAsForAMissingFile) {
  auto failure = [](const std::function<void()>& open) {
    try {
      open();
      return 0;
    } catch (const platform::RunTimeError& e) {
      return e.number();
    }
  };
  for (Special kind : testsupport::kEverySpecial) {
    SCOPED_TRACE(testsupport::NameOf(kind));
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/USERS.DAT";
    testsupport::Plant(path, kind);
    EXPECT_FALSE(shared::FileExists(path));
    EXPECT_EQ(failure([&] { platform::RecordFile f(path, 256); }), 53);
    EXPECT_EQ(failure([&] { platform::RecordFile f(path, 256, platform::FileAccess::ReadOnly); }), 53);
    EXPECT_EQ(failure([&] { platform::ReadLines(path, 15); }), 53);
  }
}

struct Place {
  const char* what;
  const char* rel;   // below the board
  const char* keys;  // typed once the editor has started
  bool backupMade;
  int status;
  std::function<::testing::AssertionResult(const EditorRun&)> ends;
  // The board's files afterwards, from those before: the same unless given.
  std::function<Tree(Tree)> after = [](Tree t) { return t; };
};

TEST_F(SpecialFiles, EachPlaceOfTheEditorEndsAsOnAMissingFile) {
  const std::vector<Place> places = {
      {"CORBIEL.CFG", "CORBIEL.CFG", "", true, 1, [](const EditorRun& r) { return ShowsConfigMissing(r.screen()); }},
      {"FAREA.DAT", "MWORK/FAREA.DAT", "", true, 1, [](const EditorRun& r) { return ShowsWrongPath(r.screen()); }},
      {"MCONF.DAT", "MWORK/MCONF.DAT", "", true, 1, [](const EditorRun& r) { return ShowsWrongPath(r.screen()); }},
      // No backup yet: the copy meets the special file first, and finds
      // nothing to copy.
      {"USERS.DAT", "MWORK/USERS.DAT", "", false, 1, [](const EditorRun& r) { return ShowsPathError(r.screen()); }},
      // The built-in name, not the menu's.
      {"the protocol menu", "NWORK/EXTPROT.MNU", "", true, 0,
       [](const EditorRun& r) { return HasText(r.lastKeyScreen(), 7, 67, "Zmodem        ", kValueColour); }},
      {"a file area's access file, listed", "MWORK/F0001.USR", "}P", true, 0,
       [](const EditorRun& r) { return ListsWithoutAccess(r.lastKeyScreen(), "Secret Files"); }},
      {"a file area's access file, toggled", "MWORK/F0001.USR", "}EF1\r", true, 1,
       [](const EditorRun& r) { return ShowsWrongPath(r.screen()); }},
      {"a conference's access file, listed", "MWORK/M0001.LMR", "}R", true, 0,
       [](const EditorRun& r) { return ListsWithoutAccess(r.lastKeyScreen(), "Secret Talk"); }},
      {"a conference's access file, toggled", "MWORK/M0001.LMR", "}EM1\r", true, 1,
       [](const EditorRun& r) { return ShowsWrongPath(r.screen()); }},
      // A board without an index gets none: the rename itself is made.
      {"USERS.IDX", "MWORK/USERS.IDX", "Nmary jones\r", true, 0,
       [](const EditorRun& r) { return HasText(r.lastKeyScreen(), 3, 23, "Mary Jones", kValueColour); },
       [](Tree t) {
         t["MWORK/USERS.DAT"] = "file:" + RenamedUsers(t["MWORK/USERS.DAT"].substr(5));
         return t;
       }},
  };
  for (const Place& place : places) {
    for (Special kind : testsupport::kEverySpecial) {
      SCOPED_TRACE(std::string(testsupport::NameOf(kind)) + " as " + place.what);
      SpecialBoard b(place.backupMade);
      testsupport::Plant(b.root() / place.rel, kind);
      Tree before = testsupport::TakeTree(b.root());
      EditorRun run(b.root(), place.keys);
      EXPECT_EQ(run.status, place.status);
      EXPECT_TRUE(place.ends(run));
      Tree after = testsupport::TakeTree(b.root());
      after.erase("MWORK/CORBIEL.JNL");  // a change made is journaled; the journal tests judge it
      EXPECT_EQ(after, place.after(before));
    }
  }
}

TEST_F(SpecialFiles, TheFixerEndsAsIfThereWereNoUserFile) {
  for (Special kind : testsupport::kEverySpecial) {
    SCOPED_TRACE(testsupport::NameOf(kind));
    testsupport::TempDir root;
    testsupport::ScopedEnv drive("DOS_DRIVE_C", root.str());
    root.Write("DUNVIK/MWORK/USERS.IDX", std::string(6, '\0'));
    testsupport::Plant(root.path() / "DUNVIK/MWORK/USERS.DAT", kind);
    Tree before = testsupport::TakeTree(root.path());
    testsupport::FixerRun run("C:\\DUNVIK");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(RowShows(run.screen(), 3, "Sorry, but The User File Does NOT exist in the Path Specified.", 9));
    EXPECT_TRUE(RowShows(run.screen(), 4, "Please Try Again With a Corrected Path.", 10));
    EXPECT_EQ(testsupport::TakeTree(root.path()), before);
  }
}

// ---- The real programs, which must end by themselves ----

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// With no terminal (input from /dev/null) and under a time limit: status
// 124 would mean a program hung.
TEST_F(SpecialFiles, TheRealProgramsEndAtOnce) {
  struct Case {
    const char* rel;
    Special kind;
    bool backupMade;
    int status;
    const char* shows;
  };
  const Case cases[] = {
      {"CORBIEL.CFG", Special::Fifo, true, 1, "' is not in this directory."},
      {"MWORK/USERS.DAT", Special::Fifo, false, 1, "in the configuration file (CORBIEL.CFG) does not exist."},
      {"MWORK/USERS.DAT", Special::ZeroDevice, false, 1, "in the configuration file (CORBIEL.CFG) does not exist."},
      {"MWORK/FAREA.DAT", Special::ZeroDevice, true, 1, "You have entered an incorrect pathname"},
      {"MWORK/MCONF.DAT", Special::Fifo, true, 1, "You have entered an incorrect pathname"},
      // Nothing to refuse: the editor starts, and the end of its input
      // quits it.
      {"NWORK/EXTPROT.MNU", Special::Fifo, true, 0, ""},
      {"NWORK/EXTPROT.MNU", Special::ZeroDevice, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(testsupport::NameOf(c.kind)) + " as " + c.rel);
    SpecialBoard b(c.backupMade);
    testsupport::Plant(b.root() / c.rel, c.kind);
    Tree before = testsupport::TakeTree(b.root());
    testsupport::ProgramRun run = testsupport::RunReal(b.root(), Quoted(CORBIEL_PATH));
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
    EXPECT_EQ(testsupport::TakeTree(b.root()), before);
  }
  for (Special kind : {Special::Fifo, Special::ZeroDevice}) {
    SCOPED_TRACE(std::string("vaskel on ") + testsupport::NameOf(kind));
    SpecialBoard b(true);
    testsupport::Plant(b.root() / "MWORK/USERS.DAT", kind);
    Tree before = testsupport::TakeTree(b.root());
    testsupport::ProgramRun run = testsupport::RunReal(b.root(), Quoted(VASKEL_PATH) + " " + Quoted(b.root().string()));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Sorry, but The User File Does NOT exist in the Path Specified."), std::string::npos)
        << run.out;
    EXPECT_EQ(testsupport::TakeTree(b.root()), before);
  }
}

}  // namespace
