// The board's lock file, MWORK/CORBIEL.LCK, as the three programs meet it
// on one local file system: a lock of another machine honoured with its
// holder named, one that a killed run of this host left taken over and
// said so, a board that may only be read left without one, and the lock
// removed by hand with boardusers unlock.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "admin/commands.h"
#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/scripted_backend.h"
#include "shared/number_format.h"
#include "shared/text_rules.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"
#include "support/held_lock.h"
#include "support/lock_file_rig.h"
#include "support/permissions.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::EditorRun;
using testsupport::HasText;
using testsupport::LockFileBytes;
using testsupport::MakeUser;
using testsupport::RunCommand;

// Relative to the board's root, with a forward slash for the file system; the programs' messages
// write the same name with a backslash.
constexpr const char* kLock = "MWORK/CORBIEL.LCK";

// A fresh board of two users without a lock file. A test that needs one plants it before it starts
// a program.
struct LockedBoard {
  testsupport::Board board{{MakeUser("Ann Alder", 0), MakeUser("John Doe")}};
  fs::path root() const { return board.dir.path(); }
  bool locked() const { return board.dir.Exists(kLock); }
  void Plant(const std::string& bytes) const { board.dir.Write(kLock, bytes); }
};

// A lock whose process number means nothing on this machine, so its holder cannot be looked up
// here. The age is in seconds: 600 is reported as 10 minutes, 7200 as 2 hours.
std::string Elsewhere(long long age) {
  return LockFileBytes("bbs-dos-box", 4242, "vaskel", std::time(nullptr) - age);
}
// Both halves matter: this host's own name, so that the process number can be checked, and the
// number of a process that has ended.
std::string KilledHere() {
  return LockFileBytes(platform::ThisHost(), testsupport::EndedProcess(), "boardusers", std::time(nullptr) - 30);
}

::testing::AssertionResult InUseWithHolder(const platform::Screen& s, const std::string& holder) {
  if (auto r = HasText(s, 12, 20, "USERS.DAT is in use by another program.", 12); !r) return r;
  if (auto r = HasText(s, 13, 28, "Close it and try again.", 7); !r) return r;
  // The holder line is centred on column 40. The 45 characters of "Held by vaskel on bbs-dos-box
  // for 10 minutes." halve to 22.5, which rounds to the even 22, so the line starts at column 18.
  const int col = 40 - static_cast<int>(shared::RoundHalfEven(static_cast<double>(holder.size()) / 2.0));
  return HasText(s, 15, col, holder, 8);
}

// Runs the fixer inside the test process. Its exit arrives as a ProgramExit exception, whose
// status is returned; -1 means that it came back without one.
int RunVaskel(platform::Console& con, const std::string& mainDir) {
  std::vector<std::string> args = {mainDir};
  // argv points into the strings of args, which therefore has to outlive the call.
  std::vector<char*> argv{const_cast<char*>("vaskel"), args[0].data()};
  try {
    fixer::RunFixer(con, shared::CommandLineOf(2, argv.data()));
  } catch (const platform::ProgramExit& e) {
    return e.status;
  }
  return -1;
}

TEST(BoardLockFile, OtherHostsLockKeepsWritersOutNamingHolder) {
  LockedBoard b;
  b.Plant(Elsewhere(600));
  // Taken after planting, so the comparison at the end also proves that the other machine's lock
  // was left unchanged.
  const testsupport::Files before = testsupport::Snapshot(b.root());
  const std::string holderLine = "Held by vaskel on bbs-dos-box for 10 minutes.";

  // The keys are there so that an editor that got past the lock would have input to act on.
  EditorRun editor(b.root(), "S250\r");
  EXPECT_EQ(editor.status, 1);
  EXPECT_TRUE(InUseWithHolder(editor.screen(), holderLine));

  platform::ScriptedBackend backend;
  platform::Console con(backend, platform::EndOfInput::PressEnter);
  EXPECT_EQ(RunVaskel(con, b.board.mainDir()), 1);
  EXPECT_TRUE(InUseWithHolder(con.screen(), holderLine));

  // The command has no screen, so its refusal goes to the error output, with the process number
  // and the way to remove the lock.
  auto set = RunCommand(boardusers::RunSet, b.board, {"1", "security_level=20"});
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("in use by another program"), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("names vaskel (process 4242) on host bbs-dos-box, taken 10 minutes ago"), std::string::npos)
      << set.err;
  EXPECT_NE(set.err.find("boardusers unlock --force"), std::string::npos) << set.err;

  EXPECT_EQ(testsupport::Snapshot(b.root()), before) << "nothing written, not even the backup";
}

// Each program gets a board of its own, because a takeover uses up the planted lock.
TEST(BoardLockFile, AStaleLockOfThisHostIsTakenOverAndSaidSo) {
  {
    SCOPED_TRACE("corbiel");
    LockedBoard b;
    b.Plant(KilledHere());
    EditorRun editor(b.root(), "S250\rQ");
    EXPECT_EQ(editor.status, 0);
    // Asserted rather than expected, since the next check reads element 0.
    ASSERT_EQ(editor.con.notesAfterScreen().size(), 1u);
    EXPECT_NE(editor.con.notesAfterScreen()[0].find("corbiel: took over the lock file MWORK\\CORBIEL.LCK left by "
                                                    "boardusers"),
              std::string::npos)
        << editor.con.notesAfterScreen()[0];
    EXPECT_FALSE(b.locked()) << "removed at the end";
    EXPECT_TRUE(b.board.dir.Exists("MWORK/USRS.DAT")) << "the run went on: its backup";
  }
  {
    SCOPED_TRACE("vaskel");
    LockedBoard b;
    b.Plant(KilledHere());
    platform::ScriptedBackend backend;
    platform::Console con(backend, platform::EndOfInput::PressEnter);
    EXPECT_EQ(RunVaskel(con, b.board.mainDir()), 0);
    ASSERT_EQ(con.notesAfterScreen().size(), 1u);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(con.notesAfterScreen()[0].rfind("vaskel: took over the lock file", 0), 0u);
    EXPECT_FALSE(b.locked());
    EXPECT_EQ(shared::UserRecord::kSize * 2, b.board.usersBytes().size());
    // The offset counts from the start of the file, so this byte belongs to the first user's
    // record.
    EXPECT_EQ(b.board.usersBytes()[shared::fields::CallCount.offset], 1) << "the repair was made";
  }
  {
    SCOPED_TRACE("boardusers set");
    LockedBoard b;
    b.Plant(KilledHere());
    auto set = RunCommand(boardusers::RunSet, b.board, {"1", "security_level=20"});
    EXPECT_EQ(set.status, 0) << set.err;
    // The takeover is only a notice: it goes to the error output while the status stays 0.
    EXPECT_NE(set.err.find("CORBIEL.LCK: took over the lock file"), std::string::npos) << set.err;
    EXPECT_FALSE(b.locked());
  }
}

// A viewer writes nothing: it takes no lock file, and one that another
// machine holds does not keep it from looking. A board whose MWORK takes
// no new file is written as before, without one.
TEST(BoardLockFile, ABoardThatIsOnlyReadTakesNoLockFile) {
  {
    SCOPED_TRACE("a user file that may only be read");
    LockedBoard b;
    b.Plant(Elsewhere(60));
    fs::permissions(b.board.userFile(), fs::perms::owner_read | fs::perms::group_read);
    // Root may write whatever the mode bits say, so without giving that up the permissions set
    // above would have no effect.
    testsupport::WithoutPermissionOverride plain;
    // GTEST_SKIP leaves the whole test, so the second block is not run either.
    if (!plain.works()) GTEST_SKIP() << "cannot give up root's permission override here";
    bool lockedWhileShown = false;
    EditorRun editor(b.root(), "]Q", 1, [&] {
      lockedWhileShown = b.board.dir.Read(kLock) != Elsewhere(60) || !b.locked();
    });
    EXPECT_EQ(editor.status, 0);
    EXPECT_FALSE(lockedWhileShown) << "the other machine's lock stays as it is";
    auto list = RunCommand(boardusers::RunList, b.board, {});
    EXPECT_EQ(list.status, 0) << list.err;
  }
  {
    SCOPED_TRACE("MWORK takes no new file");
    LockedBoard b;
    // Without the write bit on the directory no file can be created in it, yet USERS.DAT, already
    // there, can still be written under its own mode. That is why the command below succeeds.
    fs::permissions(b.root() / "MWORK", fs::perms::owner_read | fs::perms::owner_exec);
    testsupport::WithoutPermissionOverride plain;
    if (!plain.works()) GTEST_SKIP() << "cannot give up root's permission override here";
    auto set = RunCommand(boardusers::RunSet, b.board, {"2", "security_level=20"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_FALSE(b.locked());
  }
}

TEST(BoardLockFile, UnlockRemovesOnlyWhatNoRunningProgramHolds) {
  struct Case {
    const char* what;
    // A function rather than ready bytes, so that the lock's time is taken when its case runs.
    std::function<std::string()> planted;  // nothing: no lock file
    std::vector<std::string> args;
    int status;
    bool removed;
    const char* says;  // in what it prints or complains
  };
  // --force overrules only a holder on another machine, which cannot be checked from here. A dead
  // holder of this host needs no force, and a living one is kept even with it; the test's own
  // process stands in as the living one. Status 2 marks wrong usage, 1 a refusal.
  const Case cases[] = {
      {"no lock file", nullptr, {}, 0, false, "no lock file"},
      {"a killed run of this host", KilledHere, {}, 0, true, "removed the lock of boardusers"},
      {"another machine's, without --force", [] { return Elsewhere(7200); }, {}, 1, false,
       "held by vaskel (process 4242) on host bbs-dos-box, taken 2 hours ago; if that program no longer runs there, "
       "boardusers unlock --force"},
      {"another machine's, with --force", [] { return Elsewhere(7200); }, {"--force"}, 0, true,
       "warning: removing the lock of vaskel (process 4242) on host bbs-dos-box"},
      {"a program of this host that runs",
       [] { return LockFileBytes(platform::ThisHost(), ::getpid(), "corbiel", std::time(nullptr)); },
       {"--force"}, 1, false, "which still runs"},
      {"an unknown option", KilledHere, {"--now"}, 2, false, "takes only --force"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LockedBoard b;
    if (c.planted) b.Plant(c.planted());
    auto run = RunCommand(boardusers::RunUnlock, b.board, c.args);
    EXPECT_EQ(run.status, c.status);
    // Both outputs are joined, because the text may be a result or a complaint depending on the
    // case.
    EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
    // A lock remains only where one was planted and not removed: the unknown option leaves it in
    // place, the empty case has none to begin with.
    EXPECT_EQ(b.locked(), c.planted && !c.removed);
  }
}

// The real program, without a terminal: nothing of its own catches the
// signals then, and the lock file still goes with it.
TEST(BoardLockFile, TheEditorsLockFileGoesWhenASignalEndsIt) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    LockedBoard b;
    int keys[2];
    // The pipe becomes the editor's standard input. The parent keeps the writing end open until
    // the child has ended, so the editor waits for keys instead of meeting the end of its input.
    ASSERT_EQ(::pipe(keys), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(keys[0], 0);
      ::close(keys[1]);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      // The editor is started without arguments and works on the board in its current directory.
      // _exit ends a failed child without running the test program's own exit handlers.
      if (::chdir(b.root().c_str()) != 0) _exit(3);
      struct sigaction dfl {};
      // An ignored signal stays ignored across exec, so a test run started with SIGHUP ignored
      // would otherwise pass that on to the editor.
      dfl.sa_handler = SIG_DFL;
      for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &dfl, nullptr);
      ::execl(CORBIEL_PATH, CORBIEL_PATH, static_cast<char*>(nullptr));
      _exit(4);
    }
    ::close(keys[0]);
    // Polls for up to 500 x 10 ms, 5 seconds in all. The signal must not go out before the lock
    // file exists, or its removal would not be tested.
    for (int i = 0; i < 500 && !b.locked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(b.locked()) << "the editor never took its lock file";
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(keys[1]);
    // The status must show death by the signal itself, not an ordinary exit after tidying up, so
    // that a parent process can still tell the difference.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "ended by the signal, as before";
    EXPECT_FALSE(b.locked());
  }
}

}  // namespace

// --wait waits for another machine's lock file as for the lock on USERS.DAT:
// one removed during the wait lets the command go on, one left in place is
// refused when the seconds are up, with nothing written.
TEST(BoardLockFile, WaitSecondsWaitForOtherHostsLockFilesToo) {
  {
    SCOPED_TRACE("removed during the wait");
    LockedBoard b;
    b.Plant(Elsewhere(60));
    // Plays the other machine: it takes its lock away while the command is already waiting.
    std::thread remover([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      fs::remove(b.root() / kLock);
    });
    testsupport::Stopwatch watch;
    testsupport::CommandRun run = testsupport::RunProgram(b.root().string(), "--wait 3 set 1 security_level=20");
    // Joined before the checks, because destroying a thread that is still joinable ends the whole
    // test program.
    remover.join();
    EXPECT_GE(watch.Seconds(), 0.3);
    EXPECT_LT(watch.Seconds(), 2.5) << "went on at the removal, not at the end of the wait";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(b.locked()) << "its own lock file is gone at its end";
  }
  {
    SCOPED_TRACE("held past the wait");
    LockedBoard b;
    b.Plant(Elsewhere(60));
    // Includes the planted lock, so a refused command must leave that as it was too.
    const testsupport::Files before = testsupport::Snapshot(b.root());
    testsupport::Stopwatch watch;
    testsupport::CommandRun run = testsupport::RunProgram(b.root().string(), "--wait 0.4 set 1 security_level=20");
    // The lower bound shows that the fraction of a second was honoured, the upper one leaves about
    // a second for starting the program.
    EXPECT_GE(watch.Seconds(), 0.4);
    EXPECT_LT(watch.Seconds(), 1.5);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("names vaskel (process 4242) on host bbs-dos-box"), std::string::npos) << run.err;
    EXPECT_EQ(testsupport::Snapshot(b.root()), before);
  }
}
