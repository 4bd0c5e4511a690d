// Both programs, start to end, when the file layer fails under them: a disk
// that fills, a device that fails, a file made read-only or taken away while
// the editor runs. Each run is checked for the screen it ends on and for
// every byte of the board's files afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/editor_rig.h"
#include "support/error_screens.h"
#include "support/permissions.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
namespace f = shared::fields;
using platform::faults::Inject;
using platform::faults::Op;
using testsupport::HasText;
using testsupport::ShowsUnexpectedError;
using testsupport::MakeUser;
using testsupport::EditorRun;
using testsupport::Files;
using testsupport::Snapshot;
using testsupport::WithoutPermissionOverride;

std::string Record(const std::string& bytes, int n) { return bytes.substr((n - 1) * 256, 256); }


::testing::AssertionResult ShowsWrongPath(const platform::Screen& s) {
  return HasText(s, 1, 1, "       You have entered an incorrect pathname in the CORBIEL.CFG file.", 9);
}

::testing::AssertionResult ShowsFileNotFound(const platform::Screen& s) {
  return HasText(s, 1, 1, "   Either the file '", 9);
}

// How a run must end: the unexpected-error screen of a number, or one of
// the editor's own screens.
struct Ending {
  int number;
  const char* message = nullptr;  // none: the screen of the number itself
};

::testing::AssertionResult EndsOn(const platform::Screen& s, const Ending& e) {
  if (e.message) return ShowsUnexpectedError(s, e.number, e.message);
  if (e.number == 101) return ShowsWrongPath(s);
  if (e.number == 53) return ShowsFileNotFound(s);
  return ::testing::AssertionFailure() << "no check for screen " << e.number;
}

// ---- Injected failures and files changed under the running editor ----

const std::vector<std::string> kNames = {"Ann Archer", "Bob Baker", "Cy Cole"};

std::vector<shared::UserRecord> BoardUsers() {
  std::vector<shared::UserRecord> users;
  for (const auto& n : kNames) users.push_back(MakeUser(n));
  return users;
}

// Three users; file area 1 and message conference 1 private, each with an
// access file that gives every user access; the index; a backup made
// already, so that start-up goes straight to the record screen.
struct FaultBoard {
  testsupport::Board board{BoardUsers(), {{true, "Secret Files"}}, {{true, "Secret Talk"}}};
  FaultBoard() {
    board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    board.dir.Write("MWORK/F0001.USR", std::string("\1\0\1\0\1\0", 6));
    board.dir.Write("MWORK/M0001.LMR", std::string("\0\0\1\0\0\0\0\0"
                                                   "\0\0\1\0\0\0\0\0"
                                                   "\0\0\1\0\0\0\0\0",
                                                   24));
    board.dir.Write("MWORK/USERS.IDX", boardbuilder::IndexFile(kNames));
  }
  fs::path root() const { return board.dir.path(); }
};

// USERS.DAT with record n's security level set to level.
std::string WithLevel(std::string users, int n, int16_t level) {
  shared::UserRecord rec;
  std::copy_n(users.begin() + (n - 1) * 256, 256, rec.data());
  rec.Set(f::SecurityLevel, level);
  users.replace((n - 1) * 256, 256, reinterpret_cast<const char*>(rec.data()), 256);
  return users;
}

struct FaultCase {
  std::string what;
  std::string keys;
  size_t at;  // the act runs before this key
  std::function<void(const fs::path& root)> act;
  Ending ending;
  // The files as they must be afterwards (several when either is sound),
  // from those before.
  std::function<std::vector<Files>(const Files&)> after;
  bool needsPermissions = false;
  // A directory made read-only under the editor keeps its lock file, which
  // names this process; a later run takes it over once that has ended.
  bool keepsLockFile = false;
};

std::vector<Files> Unchanged(const Files& before) { return {before}; }

std::function<std::vector<Files>(const Files&)> Without(const std::string& rel) {
  return [rel](const Files& before) {
    Files f = before;
    f.erase(rel);
    return std::vector<Files>{f};
  };
}

void ExpectFiles(const Files& got, const std::vector<Files>& allowed, const std::string& what) {
  for (const auto& want : allowed)
    if (got == want) return;
  std::string diff;
  const Files& want = allowed.front();
  for (const auto& [name, bytes] : got)
    if (!want.count(name))
      diff += " added " + name + ";";
    else if (want.at(name) != bytes)
      diff += " changed " + name + ";";
  for (const auto& [name, bytes] : want)
    if (!got.count(name)) diff += " lost " + name + ";";
  ADD_FAILURE() << what << ": files differ from every sound outcome:" << diff;
}

const std::string kUsers = "MWORK/USERS.DAT";

TEST(FaultScenarios, EditorEndsOnTheFailureAndKeepsFilesWhole) {
  auto chmodOf = [](const char* rel, fs::perms p) {
    return [rel, p](const fs::path& root) { fs::permissions(root / rel, p); };
  };
  auto inject = [](Op op, int err) { return [op, err](const fs::path&) { Inject(op, err); }; };
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readOnlyDir = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

  // Another user file renamed over the board's, as a restore from a copy
  // does: the open one is gone just the same, and the new one is left alone.
  auto replaceUsers = [](const fs::path& root) {
    testsupport::WriteFileBytes(root / "MWORK/NEW.DAT", testsupport::UserFileBytes({MakeUser("Di Dunn")}));
    fs::rename(root / "MWORK/NEW.DAT", root / kUsers);
  };
  auto replaced = [](const Files& b) {
    Files f = b;
    f[kUsers] = testsupport::UserFileBytes({MakeUser("Di Dunn")});
    return std::vector<Files>{f};
  };

  // Another program cuts the user file to its first record while the
  // editor, which counted three, runs.
  auto cutUsers = [](const fs::path& root) { fs::resize_file(root / kUsers, 256); };
  auto cut = [](const Files& b) {
    Files f = b;
    f[kUsers] = b.at(kUsers).substr(0, 256);
    return std::vector<Files>{f};
  };

  auto moveMwork = [](const fs::path& root) { fs::rename(root / "MWORK", root / "MWORK.OLD"); };
  auto mworkMoved = [](const Files& b) {
    Files f;
    for (const auto& [name, bytes] : b) f[name.rfind("MWORK/", 0) == 0 ? "MWORK.OLD/" + name.substr(6) : name] = bytes;
    return std::vector<Files>{f};
  };

  const std::vector<FaultCase> cases = {
      // A record write: what the first change confirmed stays, the second
      // leaves nothing.
      {"disk full at the second record write", "S250\r]S300\r", 6, inject(Op::Write, ENOSPC), {61, "Disk full"},
       [](const Files& b) {
         Files f = b;
         f[kUsers] = WithLevel(b.at(kUsers), 1, 250);
         return std::vector<Files>{f};
       }},
      // The record went out but may not have reached the device: old or
      // new, never anything in between.
      {"flush of a record fails", "S250\r", 0, inject(Op::Sync, EIO), {57, "Device I/O error"},
       [](const Files& b) {
         Files f = b;
         f[kUsers] = WithLevel(b.at(kUsers), 1, 250);
         return std::vector<Files>{b, f};
       }},
      {"disk full at an access record", "}EF1\r", 0, inject(Op::Write, ENOSPC), {61, "Disk full"}, Unchanged},
      {"flush of an access record fails", "}EM1\r", 0, inject(Op::Sync, EIO), {57, "Device I/O error"},
       [](const Files& b) {
         Files f = b;
         f["MWORK/M0001.LMR"][2] = 0;  // user 1 loses access
         return std::vector<Files>{b, f};
       }},
      // A rename touches the index first; any failure there keeps the old
      // index whole, leaves no temporary file and keeps the old name.
      {"disk full while the index is written", "Nmary jones\r", 0, inject(Op::Write, ENOSPC), {61, "Disk full"},
       Unchanged},
      {"disk full when the new index is flushed", "Nmary jones\r", 0, inject(Op::Sync, ENOSPC), {61, "Disk full"},
       Unchanged},
      {"the new index cannot be renamed over the old", "Nmary jones\r", 0, inject(Op::Rename, EIO),
       {57, "Device I/O error"}, Unchanged},
      // Reads: the next record, and an access record for the area list.
      {"a record cannot be read", "]", 0, inject(Op::Read, EIO), {57, "Device I/O error"}, Unchanged},
      {"an access record cannot be read", "}P", 1, inject(Op::Read, EIO), {57, "Device I/O error"}, Unchanged},
      // Files made read-only or taken away between two keys.
      {"MWORK made read-only before a rename", "Nmary jones\r", 0, chmodOf("MWORK", readOnlyDir),
       {70, "Permission denied"}, Unchanged, true, true},
      {"an access file removed before the toggle", "}EF1\r", 1,
       [](const fs::path& root) { fs::remove(root / "MWORK/F0001.USR"); }, {101}, Without("MWORK/F0001.USR")},
      {"FAREA.DAT removed before the private menu", "}", 0,
       [](const fs::path& root) { fs::remove(root / "MWORK/FAREA.DAT"); }, {101}, Without("MWORK/FAREA.DAT")},
      {"MWORK moved away before a rename", "Nmary jones\r", 0, moveMwork, {76, "Path not found"}, mworkMoved},
      {"MWORK moved away before a record write", "S250\r", 0, moveMwork, {76, "Path not found"}, mworkMoved},
      // The open user file taken away: a change written now would go into
      // a file that no longer exists and be lost without a word. The
      // settings file is where it was, so not the screen that sends the
      // sysop to look for it.
      {"USERS.DAT removed while open", "S250\r", 0, [](const fs::path& root) { fs::remove(root / kUsers); },
       {75, "Path/File access error"}, Without(kUsers)},
      {"USERS.DAT replaced while open", "S250\r", 0, replaceUsers, {75, "Path/File access error"}, replaced},
      // A rename writes the index first: it stops before, or the index
      // would name a user the file does not hold.
      {"USERS.DAT replaced before a rename", "Nmary jones\r", 0, replaceUsers, {75, "Path/File access error"},
       replaced},
      // Moved aside and a copy put back: the open file still has a name,
      // but not the board's, and a change written to it would be lost.
      {"USERS.DAT moved aside and another put in its place", "S250\r", 0,
       [](const fs::path& root) {
         fs::rename(root / kUsers, root / "MWORK/USERS.OLD");
         testsupport::WriteFileBytes(root / kUsers, testsupport::UserFileBytes({MakeUser("Di Dunn")}));
       },
       {75, "Path/File access error"},
       [&](const Files& b) {
         Files f = replaced(b)[0];
         f["MWORK/USERS.OLD"] = b.at(kUsers);
         return std::vector<Files>{f};
       }},
      // A record the cut file no longer holds: written, it would make the
      // file grow again with zeros for the record between, a user the
      // board never had. One it still holds is written as ever.
      {"USERS.DAT cut short, then a change to a record past its end", "R3\rS20\r", 0, cutUsers,
       {75, "Path/File access error"}, cut},
      {"USERS.DAT cut short, then a rename of a record past its end", "R3\rNmary jones\r", 0, cutUsers,
       {75, "Path/File access error"}, cut},
      {"USERS.DAT cut short, then a change to a record it holds", "S250\rR3\rS20\r", 0, cutUsers,
       {75, "Path/File access error"},
       [&](const Files& b) {
         Files f = cut(b)[0];
         f[kUsers] = WithLevel(b.at(kUsers), 1, 250).substr(0, 256);
         return std::vector<Files>{f};
       }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaultBoard board;
    Files before = Snapshot(board.root());
    std::optional<testsupport::WithoutPermissionOverride> plain;
    if (c.needsPermissions) {
      plain.emplace();
      if (!plain->works()) {
        ADD_FAILURE() << "cannot give up root's permission override here";
        continue;
      }
    }
    EditorRun run(board.root(), c.keys, c.at, [&] { c.act(board.root()); });
    plain.reset();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(EndsOn(run.screen(), c.ending));
    // Back to writable, so the files can be read and the board removed.
    for (const char* rel : {"MWORK", "MWORK/USERS.IDX", "MWORK/F0001.USR"})
      if (fs::exists(board.root() / rel))
        fs::permissions(board.root() / rel, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    if (fs::exists(board.root() / "MWORK"))
      fs::permissions(board.root() / "MWORK", fs::perms::owner_all, fs::perm_options::add);
    Files after = Snapshot(board.root());
    const std::string lockFile = "MWORK/CORBIEL.LCK";
    if (c.keepsLockFile) {
      ASSERT_TRUE(after.count(lockFile)) << c.what;
      EXPECT_NE(after[lockFile].find("\npid=" + std::to_string(::getpid()) + "\n"), std::string::npos);
      after.erase(lockFile);
      fs::remove(board.root() / lockFile);
    }
    // The journal's own faults are the journal tests' to judge.
    after.erase("MWORK/CORBIEL.JNL");
    ExpectFiles(after, c.after(before), c.what);
  }
}

// ---- A really full disk ----

// A small tmpfs of its own, unmounted at the end of the scope.
class SmallDisk {
 public:
  SmallDisk() {
    mounted_ = ::mount("corbiel-test", dir_.str().c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted_) error_ = errno;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.str().c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  int error() const { return error_; }
  fs::path root() const { return dir_.path(); }

  // Fills what is left with one file; true when the disk then refuses even
  // one more byte.
  bool Fill() const {
    int fd = ::open((root() / "FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    bool full = errno == ENOSPC && ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
  }

 private:
  testsupport::TempDir dir_;
  bool mounted_ = false;
  int error_ = 0;
};

// A user file with a hole: records 1 to 16 fill the first page, 17 to 32
// are never written, record 33 ends the file. A full disk takes changes to
// the first page in place; a record in the hole needs a page it cannot get.
std::string WriteSparseUsers(const fs::path& path, const std::vector<shared::UserRecord>& firstPage,
                             const shared::UserRecord& last) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string head = testsupport::UserFileBytes(firstPage);
  std::string tail = testsupport::UserFileBytes({last});
  bool ok = fd >= 0 && ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
            ::pwrite(fd, tail.data(), tail.size(), 32 * 256) == static_cast<ssize_t>(tail.size());
  if (fd >= 0) ::close(fd);
  if (!ok) ADD_FAILURE() << "cannot write " << path;
  return head + std::string(16 * 256, '\0') + tail;
}

std::vector<shared::UserRecord> PageOfUsers(int16_t callCountOfEvenOnes = 5) {
  std::vector<shared::UserRecord> users;
  for (int i = 1; i <= 16; ++i)
    users.push_back(MakeUser("User " + std::string(1, static_cast<char>('A' + i)), i % 2 ? 5 : callCountOfEvenOnes));
  return users;
}

TEST(FaultScenarios, EditorOnAReallyFullDisk) {
  struct Case {
    std::string what;
    std::string keys;
    std::function<std::vector<Files>(const Files&)> after;
  };
  const std::vector<Case> cases = {
      // The journal that every change goes to first cannot be made on the
      // full disk: the first change is not made.
      {"record write", "S250\rR17\rS300\r", Unchanged},
      // The access file is empty: the user's record needs a new page.
      {"access record write", "}EM1\r", Unchanged},
      {"index rewrite", "Nmary jones\r", Unchanged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SmallDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (errno " << disk.error() << ")";
    fs::path root = disk.root();
    fs::create_directories(root / "MWORK");
    std::vector<std::string> names;
    auto users = PageOfUsers();
    for (auto& u : users) names.push_back(u.FieldText(f::Name));
    WriteSparseUsers(root / "MWORK/USERS.DAT", users, MakeUser("Zed Last"));
    names.resize(32);
    names.push_back("Zed Last");
    testsupport::WriteFileBytes(root / "MWORK/USRS.DAT", "made before");
    testsupport::WriteFileBytes(root / "MWORK/FAREA.DAT", testsupport::FileAreaBytes({{false, "Files"}}));
    testsupport::WriteFileBytes(root / "MWORK/MCONF.DAT", testsupport::MsgConfBytes({{true, "Secret Talk"}}));
    testsupport::WriteFileBytes(root / "MWORK/M0001.LMR", "");
    testsupport::WriteFileBytes(root / "MWORK/USERS.IDX", boardbuilder::IndexFile(names));
    testsupport::TempDir cwd;
    cwd.Write("CORBIEL.CFG", (root / "MWORK/USERS.DAT").string() + "\r\n" + root.string() + "\r\n");
    ASSERT_TRUE(disk.Fill());
    Files before = Snapshot(root);

    EditorRun run(cwd.path(), c.keys, 0, nullptr);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ShowsUnexpectedError(run.screen(), 61, "Disk full"));
    ExpectFiles(Snapshot(root), c.after(before), c.what);
  }
}

TEST(FaultScenarios, VaskelOnARealFullDiskRepairsNothing) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (errno " << disk.error() << ")";
  fs::path mwork = disk.root() / "DUNVIK/MWORK";
  fs::create_directories(mwork);
  // Every second record of the first page needs a repair, and record 17, in
  // the hole, a new page; the pass's journal entry, written before any
  // repair, cannot be made at all.
  std::string before = WriteSparseUsers(mwork / "USERS.DAT", PageOfUsers(0), MakeUser("Zed Last", 0));
  ASSERT_TRUE(disk.Fill());

  testsupport::ScopedEnv drive("DOS_DRIVE_C", disk.root().string());
  platform::ScriptedBackend backend;
  platform::Console con(backend, platform::EndOfInput::PressEnter);
  int status = -1;
  try {
    fixer::RunFixer(con, "C:\\DUNVIK");
  } catch (const platform::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(testsupport::ShowsFixerUnexpectedError(con.screen(), 61, "Disk full"));

  std::string after = testsupport::ReadFileBytes(mwork / "USERS.DAT");
  ASSERT_EQ(after.size(), before.size());
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    EXPECT_EQ(Record(after, n), Record(before, n));
  }
}

}  // namespace
