// The rewrite of USERS.IDX on real boards: shared with the board's account
// and group, written by a sysop who may not give files away, reached
// through the running account's own symbolic links, and after a rewrite
// that was killed half way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/copyfile.h"
#include "platform/errors.h"
#include "platform/lock_file.h"
#include "platform/replace_file.h"
#include "support/dir_entries.h"
#include "support/other_account.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Account;
using testsupport::Entries;

constexpr uid_t kBoard = 4001;
constexpr uid_t kSysop = 4002;
constexpr gid_t kBoardGroup = 4321;
constexpr gid_t kSysopGroup = 4002;

struct stat StatOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

int Replace(const fs::path& file, const std::string& bytes) {
  platform::ReplaceFile(file.string(), bytes);
  return 0;
}

// An index of its owner, group and mode in a directory of its own, and who
// renames: the new index must be theirs as the old one was.
struct Sharing {
  const char* what;
  uid_t fileUid;
  gid_t fileGid;
  mode_t fileMode;
  mode_t dirMode;
  Account runner;
  bool inPlace;  // the runner cannot give a new file that owner
};

TEST(IndexReplace, OwnerGroupAndModeStayWithTheBoard) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as other accounts";
  const std::vector<Sharing> cases = {
      {"root renames", kBoard, kBoardGroup, 0640, 0750, {0, 0, {}}, false},
      {"a member of the board's group", kBoard, kBoardGroup, 0660, 02770, {kSysop, kSysopGroup, {kBoardGroup}}, true},
      {"a sysop who may write the index but not give it away", kBoard, kBoard, 0666, 0777,
       {kSysop, kSysopGroup, {}}, true},
      {"a sysop who owns the index in the board's group", kSysop, kBoardGroup, 0660, 0775,
       {kSysop, kSysopGroup, {kBoardGroup}}, false},
  };
  const std::string oldBytes = "old index, longer than the new one";
  const std::string newBytes = "new index";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    fs::path mwork = dir.path() / "MWORK";
    fs::path index = mwork / "USERS.IDX";
    dir.Write("MWORK/USERS.IDX", oldBytes);
    ASSERT_EQ(::chown(mwork.c_str(), kBoard, kBoardGroup), 0);
    ASSERT_EQ(::chmod(mwork.c_str(), c.dirMode), 0);
    ASSERT_EQ(::chown(index.c_str(), c.fileUid, c.fileGid), 0);
    ASSERT_EQ(::chmod(index.c_str(), c.fileMode), 0);
    ino_t oldInode = StatOf(index).st_ino;

    EXPECT_EQ(testsupport::RunAs(c.runner, [&] { return Replace(index, newBytes); }), 0);

    EXPECT_EQ(dir.Read("MWORK/USERS.IDX"), newBytes) << "an in-place rewrite must be cut to the new length";
    struct stat st = StatOf(index);
    EXPECT_EQ(st.st_uid, c.fileUid);
    EXPECT_EQ(st.st_gid, c.fileGid);
    EXPECT_EQ(st.st_mode & 07777, c.fileMode);
    EXPECT_EQ(st.st_ino == oldInode, c.inPlace);
    EXPECT_EQ(Entries(mwork), std::set<std::string>{"USERS.IDX"});
    // The board itself goes on using its index.
    Account board{kBoard, kBoardGroup, {}};
    EXPECT_EQ(testsupport::RunAs(board,
                                 [&] {
                                   int fd = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
                                   if (fd < 0) return 1;
                                   ::close(fd);
                                   return 0;
                                 }),
              0);
  }
}

// Links of the account that runs lead where it chose them to (another
// account's are judged in link_rule_test), through the DOS path's names in
// any case.
TEST(IndexReplace, OwnLinkedIndexIsRewrittenWhereTheLinkLeads) {
  testsupport::TempDir dir;
  dir.Write("SHARED/USERS.IDX", "old index");
  fs::path mwork = dir.path() / "MWORK";
  fs::create_directories(mwork);
  // A link to a link: every one of them stays as it was.
  fs::create_symlink("../SHARED/USERS.IDX", dir.path() / "SHARED/LINK.IDX");
  fs::create_symlink("../SHARED/LINK.IDX", mwork / "USERS.IDX");

  platform::ReplaceFile(dir.str() + "\\mwork\\users.idx", "new index");

  EXPECT_EQ(dir.Read("SHARED/USERS.IDX"), "new index");
  EXPECT_EQ(fs::read_symlink(mwork / "USERS.IDX"), "../SHARED/LINK.IDX");
  EXPECT_EQ(fs::read_symlink(dir.path() / "SHARED/LINK.IDX"), "../SHARED/USERS.IDX");
  EXPECT_EQ(Entries(mwork), std::set<std::string>{"USERS.IDX"});
  EXPECT_EQ(Entries(dir.path() / "SHARED"), (std::set<std::string>{"USERS.IDX", "LINK.IDX"}));
}

TEST(IndexReplace, ALinkThatLeadsNowhereCreatesNothing) {
  testsupport::TempDir dir;
  testsupport::TempDir elsewhere;
  fs::path mwork = dir.path() / "MWORK";
  fs::create_directories(mwork);
  fs::create_symlink(elsewhere.path() / "planted", mwork / "USERS.IDX");
  int number = 0;
  try {
    platform::ReplaceFile((mwork / "USERS.IDX").string(), "new index");
  } catch (const platform::RunTimeError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, 53);
  EXPECT_TRUE(Entries(elsewhere.path()).empty());
  EXPECT_EQ(Entries(mwork), std::set<std::string>{"USERS.IDX"});
}

// What an interrupted rewrite or backup leaves (a killed process has no
// chance to remove its temporary file), and what only looks like it.
TEST(IndexReplace, LeftoversOfTheTemporaryPatternGoFirst) {
  struct Writer {
    const char* name;
    std::function<void(const fs::path& mwork)> write;
  };
  const std::vector<Writer> writers = {
      {"USERS.IDX", [](const fs::path& mwork) { platform::ReplaceFile((mwork / "USERS.IDX").string(), "new index"); }},
      {"USRS.DAT",
       [](const fs::path& mwork) {
         EXPECT_EQ(editor::CopyFile((mwork / "USERS.DAT").string(), (mwork / "USRS.DAT").string()), 0);
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    testsupport::TempDir dir;
    testsupport::TempDir elsewhere;
    testsupport::WriteFileBytes(elsewhere.path() / "victim", "victim");
    fs::path mwork = dir.path() / "MWORK";
    const std::string name = w.name;
    dir.Write("MWORK/USERS.DAT", std::string(1024, 'u'));
    dir.Write("MWORK/USERS.IDX", "old index");
    const std::vector<std::string> leftovers = {name + ".tmp4242-0", name + ".tmp1-17"};
    for (const auto& l : leftovers) testsupport::WriteFileBytes(mwork / l, std::string(60000, 'L'));
    // Not of the pattern, or not a regular file: nobody's leftover of ours.
    const std::vector<std::string> others = {name + ".tmp4242", name + ".tmpx-1", name + ".tmp1-",
                                             "X" + name + ".tmp1-0", name + ".tmp1-0.bak"};
    for (const auto& o : others) testsupport::WriteFileBytes(mwork / o, "keep");
    fs::create_directories(mwork / (name + ".tmp7-0"));
    fs::create_symlink(elsewhere.path() / "victim", mwork / (name + ".tmp8-0"));

    // Left a minute ago, before the lock was taken, which makes them ours.
    for (const auto& l : leftovers)
      fs::last_write_time(mwork / l, fs::last_write_time(mwork / l) - std::chrono::minutes(1));
    platform::LockFile lock;
    ASSERT_EQ(lock.Take((mwork / "TEST.LCK").string(), "test").outcome, platform::LockFileTake::Taken);
    w.write(mwork);

    std::set<std::string> want = {"USERS.DAT", "USERS.IDX", "USRS.DAT", "TEST.LCK", name + ".tmp7-0", name + ".tmp8-0"};
    if (name == "USERS.IDX") want.erase("USRS.DAT");
    want.insert(others.begin(), others.end());
    EXPECT_EQ(Entries(mwork), want);
    EXPECT_EQ(testsupport::ReadFileBytes(elsewhere.path() / "victim"), "victim");
  }
}

TEST(IndexReplace, ARewriteKilledHalfWayIsClearedByTheNext) {
  testsupport::TempDir dir;
  fs::path mwork = dir.path() / "MWORK";
  dir.Write("MWORK/USERS.IDX", "old index");
  const std::string lockPath = (mwork / "TEST.LCK").string();
  // A file size limit kills the writer (SIGXFSZ) in the middle of its
  // temporary file, as a kill or a crash would, with its lock still there.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    struct rlimit limit {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      platform::LockFile lock;
      if (lock.Take(lockPath, "test").outcome != platform::LockFileTake::Taken) _exit(2);
      platform::ReplaceFile((mwork / "USERS.IDX").string(), std::string(100000, 'n'));
    } catch (...) {
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not killed";
  ASSERT_EQ(Entries(mwork).size(), 3u) << "the killed rewrite left no temporary file";
  EXPECT_EQ(dir.Read("MWORK/USERS.IDX"), "old index");

  // The next run takes the killed one's lock over, and with it its
  // leftovers, however young they are.
  platform::LockFile lock;
  ASSERT_EQ(lock.Take(lockPath, "test").outcome, platform::LockFileTake::TookOver);
  platform::ReplaceFile((mwork / "USERS.IDX").string(), "new index");
  EXPECT_EQ(Entries(mwork), (std::set<std::string>{"USERS.IDX", "TEST.LCK"}));
  EXPECT_EQ(dir.Read("MWORK/USERS.IDX"), "new index");
}

}  // namespace
