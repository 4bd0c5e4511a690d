// Two programs on one board: the editor holds a lock on the user file from
// before its first write to its end, and an editor that finds the lock
// taken ends on a screen of its own having written nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/record_file.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::FileAccess;
using platform::LockOutcome;
using testsupport::EditorRun;
using testsupport::HasText;
using testsupport::MakeUser;
using testsupport::Snapshot;

// A board whose backup has not been made yet: the first thing an editor
// that starts on it writes is MWORK/USRS.DAT.
struct LockBoard {
  testsupport::Board board{{MakeUser("Ann Archer"), MakeUser("Bob Baker")}};
  fs::path root() const { return board.dir.path(); }
  std::string users() const { return board.userFile(); }
};

// What another program does to the user file: its own open, its own lock.
LockOutcome LockFromElsewhere(const std::string& path, FileAccess access, platform::RecordFile& held) {
  held = platform::RecordFile(path, 256, access);
  return held.TryLock();
}

::testing::AssertionResult ShowsInUse(const platform::Screen& s) {
  // Both lines centred: 39 characters from column 20, 23 from column 28.
  if (auto r = HasText(s, 12, 20, "USERS.DAT is in use by another program.", 12); !r) return r;
  if (auto r = HasText(s, 13, 28, "Close it and try again.", 7); !r) return r;
  for (int row : {1, 11, 14, 25})
    if (!testsupport::RowBlank(s, row)) return ::testing::AssertionFailure() << "row " << row << " is not blank";
  return ::testing::AssertionSuccess();
}

TEST(BoardLock, AnEditorFindingTheFileHeldEndsBeforeAnyWrite) {
  // A writer's lock and a reader's (an editor on a board it may only read)
  // both keep a writing editor out.
  for (FileAccess holder : {FileAccess::ReadWrite, FileAccess::ReadOnly}) {
    SCOPED_TRACE(holder == FileAccess::ReadWrite ? "held for writing" : "held for reading");
    LockBoard b;
    platform::RecordFile held;
    ASSERT_EQ(LockFromElsewhere(b.users(), holder, held), LockOutcome::Locked);
    auto before = Snapshot(b.root());
    EditorRun run(b.root(), "S250\r", 0, nullptr);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ShowsInUse(run.screen()));
    EXPECT_EQ(run.backend.pendingKeys(), 5u) << "no key is read";
    EXPECT_EQ(Snapshot(b.root()), before) << "no backup, no change";
  }
}

TEST(BoardLock, TheEditorHoldsTheLockFromStartToEnd) {
  LockBoard b;
  // Checked at the record screen, after a move, in the private menu and
  // back on the record screen: another program is kept out all along.
  std::vector<LockOutcome> seen;
  EditorRun run(b.root(), "]}{S250\r", [&](int n) {
    if (n == 0 || n == 1 || n == 2 || n == 3) {
      platform::RecordFile other;
      seen.push_back(LockFromElsewhere(b.users(), FileAccess::ReadOnly, other));
    }
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(seen, std::vector<LockOutcome>(4, LockOutcome::InUse));
  // The run is over: the lock went with it, and the change was made.
  platform::RecordFile after;
  EXPECT_EQ(LockFromElsewhere(b.users(), FileAccess::ReadWrite, after), LockOutcome::Locked);
  EXPECT_NE(b.board.usersBytes(), testsupport::UserFileBytes({MakeUser("Ann Archer"), MakeUser("Bob Baker")}));
}

TEST(BoardLock, AUserFileMadeByTheBackupIsLockedWhenItIsRead) {
  // Entry 1 names the backup, which is not there until start-up makes it:
  // the lock is taken when the file is first opened instead.
  LockBoard b;
  b.board.dir.Write("CORBIEL.CFG", b.board.dir.str() + "/MWORK/USRS.DAT\r\n" + b.board.mainDir() + "\r\n");
  std::optional<LockOutcome> atPrompt;
  EditorRun run(b.root(), "x", [&](int n) {
    platform::RecordFile other;
    if (n == 0) atPrompt = LockFromElsewhere(b.board.dir.str() + "/MWORK/USRS.DAT", FileAccess::ReadOnly, other);
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(atPrompt, LockOutcome::InUse);
}

TEST(BoardLock, WithoutFileSystemLocksTheEditorWorksAsBefore) {
  for (int err : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(err);
    LockBoard b;
    platform::faults::Inject(platform::faults::Op::Lock, err, 0, 5);
    EditorRun run(b.root(), "S250\r", 0, nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(b.board.dir.Exists("MWORK/USRS.DAT"));
    EXPECT_NE(b.board.usersBytes(), b.board.dir.Read("MWORK/USRS.DAT")) << "the change was written";
  }
}

TEST(BoardLock, AFailedLockNeitherHeldNorUnsupportedIsItsError) {
  testsupport::TempDir dir;
  dir.Write("USERS.DAT", std::string(256, 'A'));
  platform::RecordFile f(dir.str() + "/USERS.DAT", 256);
  platform::faults::Inject(platform::faults::Op::Lock, EIO);
  int number = 0;
  try {
    f.TryLock();
  } catch (const platform::RunTimeError& e) {
    number = e.number();
  }
  platform::faults::ClearAll();
  EXPECT_EQ(number, 57);
}

// The real program, started as another process while this one holds the
// lock: without a terminal it writes its last screen as text.
TEST(BoardLock, ASecondEditorProcessIsRefused) {
  LockBoard b;
  platform::RecordFile held;
  ASSERT_EQ(LockFromElsewhere(b.users(), FileAccess::ReadWrite, held), LockOutcome::Locked);
  auto before = Snapshot(b.root());
  std::string command = "cd '" + b.board.dir.str() + "' && echo S250 | " CORBIEL_PATH " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = ::pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(out.find("USERS.DAT is in use by another program."), std::string::npos) << out;
  EXPECT_NE(out.find("Close it and try again."), std::string::npos) << out;
  EXPECT_EQ(Snapshot(b.root()), before);
}

}  // namespace
