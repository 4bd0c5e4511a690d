// The three programs, run as root on a shared board, against the links a
// hostile member of the board's group plants: at USERS.DAT, at USERS.IDX
// and at an access file, before the start or once the editor is running,
// and over the index's temporary name between its flush and its rename.
// The file a link leads to (root's, outside the board) keeps every byte;
// the editor gives the screen of a file it may not write, the fixer and
// boardusers end with status 1 and name the link. A link of the board's own
// account to its own file is followed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "admin/commands.h"
#include "editor/startup.h"
#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "private_area_rig.h"
#include "support/board_fixture.h"
#include "support/board_tree.h"
#include "support/boardusers_run.h"
#include "support/dir_entries.h"
#include "support/editor_rig.h"
#include "support/planted_links.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Account;
using testsupport::GiveToBoard;
using testsupport::HasText;
using testsupport::kBoardAccount;
using testsupport::kGroupMember;
using testsupport::PlantLinkAs;

constexpr const char* kRefusedMember = "is a symbolic link of uid 4002 in a directory of uid 4001";
const std::string kRootsOwn = "root:$6$not-for-the-board$:19000:0:99999:7:::\n";

// Three users (Bob's call count needs the fixer), a private file area with
// its access file, the index; every directory and file the board's
// account's and group's. Outside it, a directory of root's for the files
// the links lead to.
struct SharedBoard {
  testsupport::Board board{{testsupport::MakeUser("Ann Archer"), testsupport::MakeUser("Bob Baker", 0),
                            testsupport::MakeUser("Cy Cole")},
                           {{true, "Secret Files"}}};
  testsupport::TempDir outside;
  fs::path root = board.dir.path();
  fs::path mwork = root / "MWORK";

  explicit SharedBoard(bool withBackup = true) {
    board.dir.Write("MWORK/F0001.USR", testsupport::Bytes({1, 0, 1, 0, 1, 0}));
    board.dir.Write("MWORK/USERS.IDX", std::string(18, '\0'));
    if (withBackup) board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    fs::permissions(root, fs::perms(0755));
    fs::permissions(outside.path(), fs::perms(0755));
    EXPECT_TRUE(GiveToBoard(root));
    for (const auto& e : fs::recursive_directory_iterator(root)) EXPECT_TRUE(GiveToBoard(e.path()));
  }
  // Root's file outside the board, holding bytes.
  fs::path Victim(const std::string& bytes) const {
    fs::path p = outside.path() / "shadow";
    testsupport::WriteFileBytes(p, bytes);
    return p;
  }
  // The board's account's own file outside the board.
  fs::path OwnFile(const std::string& name, const std::string& bytes) const {
    fs::path dir = outside.path() / "BOARDS-OWN";
    fs::create_directories(dir);
    EXPECT_TRUE(GiveToBoard(dir));
    testsupport::WriteFileBytes(dir / name, bytes);
    EXPECT_TRUE(GiveToBoard(dir / name));
    return dir / name;
  }
  std::string Read(const std::string& name) const { return testsupport::ReadFileBytes(mwork / name); }
};

// ---- The editor ----

struct EditorRun {
  testsupport::HookedBackend backend;
  platform::Console con{backend};
  int status = -1;
  void Run(const fs::path& dir, const std::string& keys) {
    backend.Type(keys);
    testsupport::ChangeDir cd(dir);
    status = editor::RunEditorMain(con, "");
    platform::faults::ClearAll();
  }
  int Refusals() const {
    int n = 0;
    for (const auto& w : backend.waits())
      if (w.kind == platform::ScriptedBackend::Wait::Sleep &&
          HasText(w.screen, 21, 20, "Read-only board: nothing can be changed", 12))
        ++n;
    return n;
  }
};

enum class When { BeforeTheStart, DuringTheBackupWait };

struct EditorCase {
  const char* what;
  const char* name;  // in MWORK
  When when;
  const char* keys;
  // How the run ends: 0 after the refusal of a read-only board, else the
  // number of the error screen.
  int error;
  const char* message;
};

TEST(PlantedLinks, TheEditorWritesThroughNoOtherAccountsLink) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  const std::vector<EditorCase> cases = {
      {"USERS.DAT, before the start: the board is viewed read-only", "USERS.DAT", When::BeforeTheStart, "S", 0},
      // The editor holds the user file it opened; its name leading elsewhere
      // is a file replaced under it.
      {"USERS.DAT, during the wait", "USERS.DAT", When::DuringTheBackupWait, "S20\r", 75, "Path/File access error"},
      {"USERS.IDX, before the start", "USERS.IDX", When::BeforeTheStart, "NDora Dunn\r", 70, "Permission denied"},
      {"USERS.IDX, during the wait", "USERS.IDX", When::DuringTheBackupWait, "NDora Dunn\r", 70,
       "Permission denied"},
      {"an access file, before the start", "F0001.USR", When::BeforeTheStart, "}EF1\r", 0},
      {"an access file, during the wait", "F0001.USR", When::DuringTheBackupWait, "}EF1\r", 0},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.what);
    SharedBoard b(/*withBackup=*/false);
    const std::string users = b.Read("USERS.DAT");
    // For the user file, root's file must pass for one, so that the editor
    // starts on it.
    const std::string victimBytes = std::string(c.name) == "USERS.DAT" ? users : kRootsOwn;
    fs::path victim = b.Victim(victimBytes);
    auto plant = [&] { EXPECT_TRUE(PlantLinkAs(kGroupMember, victim, b.mwork / c.name)); };

    EditorRun run;
    bool planted = false;
    if (c.when == When::BeforeTheStart) {
      plant();
    } else {
      run.backend.onChanged = [&](const platform::Screen& s) {
        if (planted || s.Text(13).find("Backing Up User Data File....") == std::string::npos) return;
        planted = true;
        plant();
      };
    }
    run.Run(b.root, c.keys);

    EXPECT_EQ(testsupport::ReadFileBytes(victim), victimBytes) << "root's file was written through the link";
    EXPECT_EQ(fs::read_symlink(b.mwork / c.name), victim);
    if (c.error == 0) {
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.Refusals(), 1);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(testsupport::ShowsEditorError(run.con.screen(), c.error, c.message));
    }
    // The index goes before the record: a rename that stops there leaves
    // the old name.
    if (std::string(c.name) != "USERS.DAT") {
      EXPECT_EQ(b.Read("USERS.DAT"), users);
    }
  }
}

TEST(PlantedLinks, TheEditorRenamesThroughTheBoardsOwnLink) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  SharedBoard b;
  const std::string oldIndex = b.Read("USERS.IDX");
  fs::path own = b.OwnFile("USERS.IDX", oldIndex);
  ASSERT_TRUE(PlantLinkAs(kBoardAccount, own, b.mwork / "USERS.IDX"));

  EditorRun run;
  run.Run(b.root, "R2\rNDora Dunn\r");

  EXPECT_EQ(run.status, 0);
  EXPECT_NE(testsupport::ReadFileBytes(own), oldIndex) << "the index the link leads to was not rewritten";
  EXPECT_EQ(fs::read_symlink(b.mwork / "USERS.IDX"), own);
  EXPECT_EQ(b.Read("USERS.DAT").substr(256, 9), "Dora Dunn");
}

// ---- The fixer ----

struct FixerEnd {
  int status = -1;
  std::string err;
  platform::Screen screen;
};

FixerEnd RunFixer(const fs::path& mainDir) {
  platform::ScriptedBackend backend;
  platform::Console con{backend, platform::EndOfInput::PressEnter};
  FixerEnd end;
  try {
    fixer::RunFixer(con, mainDir.string());
  } catch (const platform::ProgramExit& e) {
    end.status = e.status;
  }
  for (const std::string& note : con.notesAfterScreen()) end.err += note + "\n";
  end.screen = con.screen();
  return end;
}

TEST(PlantedLinks, FixerRefusesOthersLinksAndFollowsTheBoards) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  struct Case {
    const char* what;
    Account planter;
    bool followed;
  };
  for (const Case& c : {Case{"another account's link", kGroupMember, false},
                        Case{"the board's own link", kBoardAccount, true}}) {
    SCOPED_TRACE(c.what);
    SharedBoard b;
    const std::string users = b.Read("USERS.DAT");
    // The file the link leads to needs a repair (Bob's count of 0).
    fs::path target = c.followed ? b.OwnFile("USERS.DAT", users) : b.Victim(users);
    ASSERT_TRUE(PlantLinkAs(c.planter, target, b.mwork / "USERS.DAT"));

    FixerEnd end = RunFixer(b.root);

    if (c.followed) {
      EXPECT_EQ(end.status, 0) << end.err;
      EXPECT_EQ(end.err, "");
      EXPECT_NE(testsupport::ReadFileBytes(target), users) << "the repair did not reach the file";
      continue;
    }
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.err, "vaskel: " + (b.mwork / "USERS.DAT").string() + " " + kRefusedMember +
                           ": nothing is written through it, as a link is followed for writing only when it "
                           "belongs to the account running the program or to the owner of the directory that "
                           "holds it, and leads to a file of its own owner\n");
    EXPECT_TRUE(HasText(end.screen, 5, 27, "Permission denied", 14));
    EXPECT_EQ(testsupport::ReadFileBytes(target), users) << "root's file was written through the link";
  }
}

// ---- boardusers ----

struct CommandCase {
  const char* what;
  const char* name;  // where the link is planted, in MWORK
  testsupport::CommandFn command;
  std::vector<std::string> args;
  const char* stopped;  // the words before the refusal
};

TEST(PlantedLinks, BoardusersWritesThroughNoOtherAccountsLink) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  const std::vector<CommandCase> cases = {
      {"set, a link at USERS.DAT", "USERS.DAT", boardusers::RunSet, {"2", "call_count=3"},
       ": cannot open the user file: "},
      {"set, a rename with a link at USERS.IDX", "USERS.IDX", boardusers::RunSet, {"2", "name=Dora Dunn"},
       ": record 2: set stopped: "},
      {"reindex, a link at USERS.DAT", "USERS.DAT", boardusers::RunReindex, {}, ": cannot open the user file: "},
      {"reindex, a link at USERS.IDX", "USERS.IDX", boardusers::RunReindex, {}, ": reindex stopped: "},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.what);
    SharedBoard b;
    const std::string users = b.Read("USERS.DAT");
    const std::string victimBytes = std::string(c.name) == "USERS.DAT" ? users : kRootsOwn;
    fs::path victim = b.Victim(victimBytes);
    const fs::path link = b.mwork / c.name;
    ASSERT_TRUE(PlantLinkAs(kGroupMember, victim, link));

    testsupport::CommandRun run = testsupport::RunCommand(c.command, b.board, c.args);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string about = std::string(c.name) == "USERS.DAT" ? b.board.userFile() : link.string();
    EXPECT_EQ(run.err.rfind("boardusers: " + about + c.stopped + link.string() + " " + kRefusedMember, 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("(run-time error 70)\n"), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::ReadFileBytes(victim), victimBytes) << "root's file was written through the link";
    if (std::string(c.name) != "USERS.DAT") {
      EXPECT_EQ(b.Read("USERS.DAT"), users);
    }
  }
}

TEST(PlantedLinks, ReindexWritesThroughTheBoardsOwnLink) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  SharedBoard b;
  fs::path own = b.OwnFile("USERS.IDX", "an old index");
  ASSERT_TRUE(PlantLinkAs(kBoardAccount, own, b.mwork / "USERS.IDX"));

  testsupport::CommandRun run = testsupport::RunCommand(boardusers::RunReindex, b.board);

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testsupport::ReadFileBytes(own).size(), 18u) << "three entries of six bytes";
  EXPECT_EQ(fs::read_symlink(b.mwork / "USERS.IDX"), own);
}

// ---- A link swapped in for the index's temporary file ----

// Another account's link to root's file renamed over the index's temporary
// name when the new index is flushed and about to be renamed in.
void SwapInALinkAtTheRename(const SharedBoard& b, const fs::path& victim) {
  platform::faults::ActAtNext(platform::faults::Op::Rename, [&b, victim] {
    for (const std::string& name : testsupport::Entries(b.mwork))
      if (name.rfind("USERS.IDX.tmp", 0) == 0) {
        EXPECT_TRUE(PlantLinkAs(kGroupMember, victim, b.mwork / name));
      }
  });
}

TEST(PlantedLinks, SwappedIndexIsToldAndItsLinkNotFollowed) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  SharedBoard b;
  fs::path victim = b.Victim(kRootsOwn);
  const fs::path index = b.mwork / "USERS.IDX";
  SwapInALinkAtTheRename(b, victim);

  testsupport::CommandRun run = testsupport::RunCommand(boardusers::RunReindex, b.board);

  platform::faults::ClearAll();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "") << "the index was reported written";
  EXPECT_EQ(run.err, "boardusers: " + index.string() + ": reindex stopped: " + index.string() +
                         " was replaced by another file while it was written: the new file is not in its place "
                         "(run-time error 75)\n");
  ASSERT_TRUE(fs::is_symlink(index)) << "the swap did not happen";

  // The link the rename put in place is another account's: the next
  // reindex and the next rename are refused, and root's file stays.
  run = testsupport::RunCommand(boardusers::RunReindex, b.board);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(index.string() + " " + kRefusedMember), std::string::npos) << run.err;
  run = testsupport::RunCommand(boardusers::RunSet, b.board, {"2", "name=Dora Dunn"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(index.string() + " " + kRefusedMember), std::string::npos) << run.err;
  EXPECT_EQ(testsupport::ReadFileBytes(victim), kRootsOwn);
  EXPECT_EQ(testsupport::Entries(b.mwork), (std::set<std::string>{"USERS.DAT", "USERS.IDX", "USRS.DAT", "F0001.USR",
                                                                   "FAREA.DAT", "MCONF.DAT", "CORBIEL.JNL"}));
}

TEST(PlantedLinks, RenameOfASwappedIndexEndsAsAFailedRename) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as the board's accounts";
  struct Case {
    const char* what;
    std::function<void(SharedBoard&)> rename;
  };
  const std::vector<Case> cases = {
      {"the editor",
       [](SharedBoard& b) {
         EditorRun run;
         run.Run(b.root, "R2\rNDora Dunn\r");
         EXPECT_EQ(run.status, 1);
         EXPECT_TRUE(testsupport::ShowsEditorError(run.con.screen(), 75, "Path/File access error"));
       }},
      {"set",
       [](SharedBoard& b) {
         testsupport::CommandRun run = testsupport::RunCommand(boardusers::RunSet, b.board, {"2", "name=Dora Dunn"});
         EXPECT_EQ(run.status, 1);
         EXPECT_EQ(run.out, "");
         EXPECT_NE(run.err.find(": record 2: set stopped: " + (b.mwork / "USERS.IDX").string() +
                                " was replaced by another file while it was written"),
                   std::string::npos)
             << run.err;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SharedBoard b;
    const std::string users = b.Read("USERS.DAT");
    fs::path victim = b.Victim(kRootsOwn);
    SwapInALinkAtTheRename(b, victim);
    c.rename(b);
    platform::faults::ClearAll();
    EXPECT_TRUE(fs::is_symlink(b.mwork / "USERS.IDX")) << "the swap did not happen";
    EXPECT_EQ(b.Read("USERS.DAT"), users) << "the record was renamed though its index was not";
    EXPECT_EQ(testsupport::ReadFileBytes(victim), kRootsOwn);
  }
}

}  // namespace
