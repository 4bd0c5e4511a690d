// A board file or directory that is there but closed to the account that
// runs a program: each program says "Permission denied", where a missing
// file would send the sysop to look for one, and leaves every file as it
// was. Run as another account, as a sysop's own account meets a board that
// belongs to root or to the board's account.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/commands.h"
#include "fixer/vaskel.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"
#include "support/error_screens.h"
#include "support/other_account.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Files;
using testsupport::MakeUser;
using testsupport::Snapshot;

// An account of its own, in no group of the board's.
const testsupport::Account kSysop{4002, 4002, {}};

// A board of root's that every account may read, then closed in one place.
struct ClosedBoard {
  testsupport::Board board{{MakeUser("Ann Archer"), MakeUser("Bob Baker")}};
  explicit ClosedBoard(const std::function<void(const fs::path&)>& close) {
    for (const auto& e : fs::recursive_directory_iterator(root()))
      fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0644));
    fs::permissions(root(), fs::perms(0755));
    close(root());
  }
  ~ClosedBoard() {
    // Open again, so that the board can be looked at and removed.
    fs::permissions(root() / "MWORK", fs::perms(0755));
    fs::permissions(root() / "MWORK/USERS.DAT", fs::perms(0644));
    fs::permissions(root() / "CORBIEL.CFG", fs::perms(0644));
  }
  fs::path root() const { return board.dir.path(); }
};

struct Closing {
  const char* what;
  std::function<void(const fs::path& root)> close;
  bool settings = false;  // it closes CORBIEL.CFG, which only the editor reads
};

const Closing kClosings[] = {
    {"a user file of mode 0600 owned by root",
     [](const fs::path& root) { fs::permissions(root / "MWORK/USERS.DAT", fs::perms(0600)); }},
    {"an MWORK the account may not enter", [](const fs::path& root) { fs::permissions(root / "MWORK", fs::perms(0700)); }},
    // Its names can be listed, but none of its files reached.
    {"an MWORK the account may list but not search",
     [](const fs::path& root) { fs::permissions(root / "MWORK", fs::perms(0744)); }},
    {"a CORBIEL.CFG of mode 0600 owned by root",
     [](const fs::path& root) { fs::permissions(root / "CORBIEL.CFG", fs::perms(0600)); }, true},
};

// The editor's run in dir, where its CORBIEL.CFG is: its exit status, and
// its last screen in s.
int RunEditorIn(const fs::path& dir, platform::Screen& s) {
  testsupport::EditorRun run(dir, "", 0, nullptr);
  s = run.screen();
  return run.status;
}

// The fixer's run on a main directory: its exit status, and its last
// screen in s.
int RunFixerOn(const fs::path& mainDir, platform::Screen& s) {
  platform::ScriptedBackend backend;
  platform::Console con(backend, platform::EndOfInput::PressEnter);
  int exit = -1;
  try {
    fixer::RunFixer(con, mainDir.string());
  } catch (const platform::ProgramExit& e) {
    exit = e.status;
  }
  s = con.screen();
  return exit;
}

class UnreadableFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as other accounts";
  }
};

::testing::AssertionResult EditorSaysDenied(const platform::Screen& s) {
  return testsupport::ShowsUnexpectedError(s, 70, "Permission denied");
}
::testing::AssertionResult FixerSaysDenied(const platform::Screen& s) {
  return testsupport::ShowsFixerUnexpectedError(s, 70, "Permission denied");
}

TEST_F(UnreadableFiles, TheEditorAndTheFixerSayPermissionDenied) {
  struct Program {
    const char* what;
    int (*run)(const fs::path& root, platform::Screen& s);
    ::testing::AssertionResult (*saysDenied)(const platform::Screen& s);
    bool readsTheSettings;
  };
  const Program programs[] = {{"corbiel", RunEditorIn, EditorSaysDenied, true},
                              {"vaskel", RunFixerOn, FixerSaysDenied, false}};
  for (const Program& p : programs) {
    for (const Closing& c : kClosings) {
      if (c.settings && !p.readsTheSettings) continue;
      SCOPED_TRACE(std::string(p.what) + ", " + c.what);
      ClosedBoard closed(c.close);
      const Files before = Snapshot(closed.root());
      platform::Screen screen;
      int status = testsupport::RunAs(kSysop, screen, [&](platform::Screen& s) { return p.run(closed.root(), s); });
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(p.saysDenied(screen));
      EXPECT_EQ(Snapshot(closed.root()), before);
    }
  }
}

// The main directory itself cannot be reached: the directory that holds it
// is closed to the account. The editor finds its settings elsewhere.
TEST_F(UnreadableFiles, AMainDirInsideAClosedOneIsNoMissingOne) {
  testsupport::TempDir outer, cwd;
  const fs::path main = outer.path() / "BOARD";
  outer.Write("BOARD/MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Ann Archer")}));
  cwd.Write("CORBIEL.CFG", (main / "MWORK/USERS.DAT").string() + "\r\n" + main.string() + "\r\n");
  for (const fs::path& p : {outer.path(), cwd.path()}) fs::permissions(p, fs::perms(0755));
  fs::permissions(cwd.path() / "CORBIEL.CFG", fs::perms(0644));
  fs::permissions(outer.path(), fs::perms(0700));
  const Files before = Snapshot(outer.path());

  platform::Screen screen;
  int status = testsupport::RunAs(kSysop, screen, [&](platform::Screen& s) { return RunEditorIn(cwd.path(), s); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(EditorSaysDenied(screen));

  status = testsupport::RunAs(kSysop, screen, [&](platform::Screen& s) { return RunFixerOn(main, s); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(FixerSaysDenied(screen));
  EXPECT_EQ(Snapshot(outer.path()), before);
}

TEST_F(UnreadableFiles, BoardusersSaysPermissionDenied) {
  const testsupport::CommandFn commands[] = {boardusers::RunList, boardusers::RunSet};
  for (const Closing& c : kClosings) {
    if (c.settings) continue;  // the board is named by --board
    for (testsupport::CommandFn command : commands) {
      const bool set = command == boardusers::RunSet;
      SCOPED_TRACE(std::string(c.what) + (set ? ", set" : ", list"));
      ClosedBoard closed(c.close);
      const Files before = Snapshot(closed.root());
      std::string err;
      int status = testsupport::RunAs(kSysop, err, [&](std::string& text) {
        auto run = testsupport::RunCommand(command, closed.board,
                                           set ? boardusers::Args{"1", "deleted=y"} : boardusers::Args{});
        text = run.err;
        return run.status;
      });
      EXPECT_EQ(status, 1);
      EXPECT_EQ(err, "boardusers: " + closed.board.userFile() + ": Permission denied\n");
      EXPECT_EQ(Snapshot(closed.root()), before);
    }
  }
}

}  // namespace
