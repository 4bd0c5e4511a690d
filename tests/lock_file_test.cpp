// The lock file on one local file system: who holds it, a stale one taken
// over, a live one or another host's honoured, two takers at once, and its
// removal on the signals that end a program.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/lock_file.h"
#include "support/lock_file_rig.h"
#include "support/permissions.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::LockFile;
using platform::LockFileTake;
using testsupport::EndedProcess;
using testsupport::LockFileBytes;

struct LockDir {
  testsupport::TempDir dir;
  std::string path() const { return (dir.path() / "TEST.LCK").string(); }
  bool there() const { return dir.Exists("TEST.LCK"); }
  std::string bytes() const { return dir.Read("TEST.LCK"); }
  void Plant(const std::string& bytes) const { dir.Write("TEST.LCK", bytes); }
};

TEST(LockFile, SaysWhoHoldsItUntilItIsReleased) {
  LockDir d;
  LockFile lock;
  long long before = std::time(nullptr);
  ASSERT_EQ(lock.Take(d.path(), "corbiel").outcome, LockFileTake::Taken);
  ASSERT_TRUE(d.there());
  auto holder = platform::ReadLockFile(d.path());
  ASSERT_TRUE(holder);
  EXPECT_TRUE(holder->readable);
  EXPECT_EQ(holder->host, platform::ThisHost());
  EXPECT_EQ(holder->pid, ::getpid());
  EXPECT_EQ(holder->program, "corbiel");
  EXPECT_GE(holder->since, before);
  EXPECT_LE(holder->since, before + 5);
  EXPECT_FALSE(holder->started.empty()) << "the process's start, to tell a process number given out again";
  EXPECT_FALSE(platform::HolderIsGone(*holder));
  // Only the lock file itself: its temporary file took the name by a link.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.dir.path()), fs::directory_iterator()), 1);
  lock.Release();
  EXPECT_FALSE(d.there());
  EXPECT_FALSE(platform::ReadLockFile(d.path()));
}

TEST(LockFile, AHeldOneIsHonouredAStaleOneOfThisHostTakenOver) {
  const std::string host = platform::ThisHost();
  struct Case {
    const char* what;
    std::string planted;
    LockFileTake outcome;
  };
  const long long now = std::time(nullptr);
  const Case cases[] = {
      {"this process holds it", LockFileBytes(host, ::getpid(), "vaskel", now), LockFileTake::HeldByOther},
      {"a process of this host that ended", LockFileBytes(host, EndedProcess(), "vaskel", now - 600),
       LockFileTake::TookOver},
      // The number given to another process (or the machine started again):
      // its start is not the holder's.
      {"a running process that started after the lock was taken",
       LockFileBytes(host, ::getpid(), "vaskel", now - 600, "another-boot/12"), LockFileTake::TookOver},
      // Nothing here can tell whether a program on another machine runs.
      {"a process of another host", LockFileBytes("bbs-dos-box", EndedProcess(), "vaskel", now - 600),
       LockFileTake::HeldByOther},
      {"a file that names nobody", "", LockFileTake::HeldByOther},
      {"bytes of another tool", "locked\n", LockFileTake::HeldByOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LockDir d;
    d.Plant(c.planted);
    LockFile lock;
    platform::LockFileAttempt got = lock.Take(d.path(), "corbiel");
    EXPECT_EQ(got.outcome, c.outcome);
    if (c.outcome == LockFileTake::HeldByOther) {
      EXPECT_FALSE(lock.held());
      EXPECT_EQ(d.bytes(), c.planted) << "an honoured lock file is left as it was";
      EXPECT_EQ(got.holder.bytes, c.planted);
    } else {
      EXPECT_TRUE(lock.held());
      EXPECT_EQ(got.holder.bytes, c.planted) << "the stale holder is named";
      EXPECT_EQ(got.holder.program, "vaskel");
      EXPECT_NE(d.bytes().find("\nprogram=corbiel\n"), std::string::npos);
    }
  }
}

TEST(LockFile, ALinkAtTheNameIsHonouredAndNeverFollowed) {
  LockDir d;
  testsupport::TempDir elsewhere;
  elsewhere.Write("victim", "victim");
  fs::create_symlink(elsewhere.path() / "victim", d.dir.path() / "TEST.LCK");
  LockFile lock;
  platform::LockFileAttempt got = lock.Take(d.path(), "corbiel");
  EXPECT_EQ(got.outcome, LockFileTake::HeldByOther);
  EXPECT_FALSE(got.holder.readable);
  EXPECT_EQ(elsewhere.Read("victim"), "victim");
  EXPECT_TRUE(fs::is_symlink(d.dir.path() / "TEST.LCK"));
  // Removed by hand, it is the link that goes.
  ASSERT_TRUE(platform::RemoveLockFile(d.path(), got.holder));
  EXPECT_FALSE(fs::exists(fs::symlink_status(d.dir.path() / "TEST.LCK")));
  EXPECT_EQ(elsewhere.Read("victim"), "victim");
}

TEST(LockFile, ADirectoryThatTakesNoNewFileGivesNone) {
  LockDir d;
  fs::permissions(d.dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  testsupport::WithoutPermissionOverride plain;
  if (!plain.works()) GTEST_SKIP() << "cannot give up root's permission override here";
  LockFile lock;
  EXPECT_EQ(lock.Take(d.path(), "corbiel").outcome, LockFileTake::Unavailable);
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(platform::HoldsLockFile());
}

TEST(LockFile, RemovedByHandOnlyWhileItIsTheOneSeen) {
  LockDir d;
  const std::string seenBytes = LockFileBytes("bbs-dos-box", 77, "corbiel", 1000);
  d.Plant(seenBytes);
  auto seen = platform::ReadLockFile(d.path());
  ASSERT_TRUE(seen);
  // Meanwhile the machine came back and took it anew.
  const std::string fresh = LockFileBytes("bbs-dos-box", 78, "corbiel", 2000);
  d.Plant(fresh);
  EXPECT_FALSE(platform::RemoveLockFile(d.path(), *seen));
  EXPECT_EQ(d.bytes(), fresh);
  auto again = platform::ReadLockFile(d.path());
  ASSERT_TRUE(again);
  EXPECT_TRUE(platform::RemoveLockFile(d.path(), *again));
  EXPECT_FALSE(d.there());
  EXPECT_FALSE(platform::RemoveLockFile(d.path(), *again)) << "nothing left to remove";
}

// Programs of this host (on two mounts of one share, of two sysops) find the
// same stale lock at once: one takes it over, the others find it held, and
// the one that took it holds it to the end.
TEST(LockFile, OfSixTakersOfAStaleLockAtOnceOneHoldsIt) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LockDir d;
    d.Plant(LockFileBytes(platform::ThisHost(), EndedProcess(), "corbiel", 0));
    auto outcomes = testsupport::TakeAtOnce(std::vector<std::string>(6, d.path()));
    ASSERT_EQ(outcomes.size(), 6u);
    int holders = 0;
    for (LockFileTake o : outcomes) {
      EXPECT_TRUE(o == LockFileTake::TookOver || o == LockFileTake::HeldByOther || o == LockFileTake::Taken)
          << static_cast<int>(o);
      if (o != LockFileTake::HeldByOther) ++holders;
    }
    EXPECT_EQ(holders, 1);
    EXPECT_FALSE(d.there()) << "the holder removed it at its end";
  }
}

// The program holding the lock ends by a signal: the ones it can catch
// remove the lock file and still end it by that signal; a kill it cannot
// catch leaves the lock file, which the next run takes over.
TEST(LockFile, GoesOnEveryEndingSignalAndIsTakenOverAfterAKill) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGKILL}) {
    SCOPED_TRACE(strsignal(sig));
    LockDir d;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(ready[0]);
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(s, &dfl, nullptr);
      struct rlimit noCore {0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      LockFile lock;
      if (lock.Take(d.path(), "vaskel").outcome != LockFileTake::Taken) _exit(2);
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    ::close(ready[0]);
    ASSERT_TRUE(d.there());
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, as without the lock";
    EXPECT_EQ(WTERMSIG(status), sig);
    if (sig != SIGKILL) {
      EXPECT_FALSE(d.there());
      continue;
    }
    ASSERT_TRUE(d.there());
    LockFile next;
    platform::LockFileAttempt got = next.Take(d.path(), "corbiel");
    EXPECT_EQ(got.outcome, LockFileTake::TookOver);
    EXPECT_EQ(got.holder.pid, pid);
    EXPECT_EQ(got.holder.program, "vaskel");
  }
}

}  // namespace
