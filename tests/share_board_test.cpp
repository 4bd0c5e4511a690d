// A board on a share, seen by two machines: one directory served by an sshd
// of the test's own and mounted twice with sshfs. The lock on USERS.DAT is
// taken through either mount but kept by each mount's kernel for itself,
// so only the lock file keeps the programs of the two "machines" apart;
// and a program that honours no lock (the board) is met by the editor's
// look at the record before it writes.
#include <fcntl.h>
#include <pwd.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/lock_file.h"
#include "shared/namecas2.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"
#include "support/share_mount.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
namespace f = shared::fields;
using testsupport::CommandRun;
using testsupport::EditorRun;
using testsupport::MakeUser;
using testsupport::ShareMounts;

const std::vector<std::string> kNames = [] {
  std::vector<std::string> names = {"Ann Alder", "Bob Baker", "Cy Cole", "Di Dunn",
                                    "Ed Eliot",  "Flo Ford",  "Gus Gray", "Hal Hart"};
  for (int k = 9; k <= 40; ++k) names.push_back("User " + std::to_string(k));
  return names;
}();

// The board as the server holds it, and each machine's CORBIEL.CFG naming
// the board through its own mount.
struct ShareBoard {
  explicit ShareBoard(const ShareMounts& share) : share(share) {
    std::vector<shared::UserRecord> users;
    for (const auto& n : kNames) users.push_back(MakeUser(n, 0));
    Write(boardbuilder::kUsersFile, boardbuilder::UserFile(users));
    Write(boardbuilder::kIndexFile, boardbuilder::IndexFile(kNames));
    Write(boardbuilder::kFileAreasFile, boardbuilder::DefinitionFile(boardbuilder::Kind::FileArea, {{0, "Files"}}));
    Write(boardbuilder::kMsgConfsFile, boardbuilder::DefinitionFile(boardbuilder::Kind::MsgConf, {{0, "Talk"}}));
    Write("NWORK/.keep", "");
    for (int m = 0; m < 2; ++m)
      cfg[m].Write(boardbuilder::kConfigFile,
                   boardbuilder::ConfigFile(main(m) + "/" + boardbuilder::kUsersFile, main(m)));
  }
  void Write(const std::string& rel, const std::string& bytes) const {
    fs::create_directories((share.served() / rel).parent_path());
    testsupport::WriteFileBytes(share.served() / rel, bytes);
  }
  std::string Read(const std::string& rel) const { return testsupport::ReadFileBytes(share.served() / rel); }
  bool Exists(const std::string& rel) const { return fs::exists(fs::symlink_status(share.served() / rel)); }
  // The main directory through machine m's mount (0 or 1).
  std::string main(int m) const { return (m == 0 ? share.first() : share.second()).string(); }
  shared::UserRecord User(int n) const {
    shared::UserRecord rec;
    std::string bytes = Read(boardbuilder::kUsersFile);
    std::copy_n(bytes.begin() + (n - 1) * 256, 256, rec.bytes().begin());
    return rec;
  }

  const ShareMounts& share;
  testsupport::TempDir cfg[2];  // each machine's directory with its CORBIEL.CFG
};

#define SKIP_WITHOUT(share) \
  if (!(share).mounted()) GTEST_SKIP() << (share).whyNot()

std::string Shell(const std::string& s) { return "'" + s + "'"; }

CommandRun Boardusers(const ShareBoard& b, int m, const std::string& args) {
  return testsupport::RunProgram(b.cfg[m].str(), "--board " + Shell(b.main(m)) + " " + args);
}

// A screen program through machine m without a terminal, its screen as
// plain text in out.
CommandRun Screen(const ShareBoard& b, int m, const std::string& command) {
  testsupport::TempDir scratch;
  std::string out = scratch.str() + "/out";
  int raw = std::system(("cd " + Shell(b.cfg[m].str()) + " && " + command + " </dev/null >" + Shell(out) + " 2>&1")
                            .c_str());
  CommandRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = testsupport::ReadFileBytes(out);
  return run;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Writes bytes at offset of a file in place through a mount, as a program
// that takes no lock does.
void Poke(const std::string& path, off_t offset, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

TEST(ShareBoard, EditorOnOneMountKeepsWritersOfTheOtherOut) {
  ShareMounts share;
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  CommandRun set, fixer, editor;
  std::string usersMeanwhile;
  EditorRun run(b.cfg[0].path(), "S250\rQ", 0, [&] {
    set = Boardusers(b, 1, "set 7 security_level=20");
    fixer = Screen(b, 1, VASKEL_PATH " " + Shell(b.main(1)));
    editor = Screen(b, 1, CORBIEL_PATH);
    usersMeanwhile = b.Read(boardbuilder::kUsersFile);
  });
  const std::string holder = "Held by corbiel on " + platform::ThisHost() + " for ";
  EXPECT_EQ(set.status, 1);
  EXPECT_TRUE(Has(set.err, "in use by another program")) << set.err;
  EXPECT_TRUE(Has(set.err, "names corbiel (process " + std::to_string(::getpid()) + ") on host " +
                               platform::ThisHost()))
      << set.err;
  EXPECT_EQ(fixer.status, 1);
  EXPECT_TRUE(Has(fixer.out, "USERS.DAT is in use by another program.")) << fixer.out;
  EXPECT_TRUE(Has(fixer.out, holder)) << fixer.out;
  EXPECT_EQ(editor.status, 1);
  EXPECT_TRUE(Has(editor.out, "USERS.DAT is in use by another program.")) << editor.out;
  EXPECT_TRUE(Has(editor.out, holder)) << editor.out;
  std::vector<shared::UserRecord> users;
  for (const auto& n : kNames) users.push_back(MakeUser(n, 0));
  EXPECT_EQ(usersMeanwhile, boardbuilder::UserFile(users)) << "nothing written through the other mount";
  EXPECT_FALSE(b.Exists("MWORK/USRS.DAT") && b.Read("MWORK/USRS.DAT") != usersMeanwhile);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(b.User(1).Get(f::SecurityLevel), 250) << "the editor's own change";
  EXPECT_FALSE(b.Exists("MWORK/CORBIEL.LCK"));
}

TEST(ShareBoard, NoChangeOfTheOtherMountIsWrittenOver) {
  ShareMounts share;
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  const std::string users = b.main(1) + "/" + boardbuilder::kUsersFile;
  CommandRun set;
  // The editor shows record 7 ("R7"); then boardusers through the other
  // mount (refused), and a program that takes no lock, raise its level.
  EditorRun run(b.cfg[0].path(), "R7\rT99\rQ", 3, [&] {
    set = Boardusers(b, 1, "set 7 security_level=200");
    Poke(users, 6 * 256 + f::SecurityLevel.offset, std::string("\xc8\0", 2));
  });
  EXPECT_EQ(set.status, 1) << set.err;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(b.User(7).Get(f::SecurityLevel), 200) << "the other program's change stands";
  EXPECT_NE(b.User(7).Get(f::TimeLeftToday), 99) << "the editor wrote nothing over it";
  bool refused = false;
  for (const auto& w : run.backend.waits())
    refused = refused || Has(w.screen.Text(21), "Record changed by another program: shown as it now stands");
  EXPECT_TRUE(refused);
}

// Renames at once through both mounts, twenty each, every user renamed
// once: every one that says it was done is in the index (one lost there
// would stay lost), and the index is whole.
TEST(ShareBoard, RenamesAtOnceOnBothMountsLoseNoIndexEntry) {
  ShareMounts share;
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  std::vector<std::string> done(kNames.size() + 1);  // by record: the name a rename that was done gave
  auto renames = [&](int m) {
    for (int record = 1 + 20 * m; record <= 20 + 20 * m; ++record) {
      std::string name = "Renamed " + std::to_string(record);
      if (Boardusers(b, m, "set " + std::to_string(record) + " " + Shell("name=" + name)).status == 0)
        done[static_cast<size_t>(record)] = name;
    }
  };
  std::thread first(renames, 0), second(renames, 1);
  first.join();
  second.join();
  std::vector<shared::UserIndexEntry> index = shared::DecodeIndex(b.Read(boardbuilder::kIndexFile));
  int renamed = 0;
  for (int record = 1; record <= static_cast<int>(kNames.size()); ++record) {
    if (done[static_cast<size_t>(record)].empty()) continue;
    ++renamed;
    const std::string stored = shared::NAMECAS2(done[static_cast<size_t>(record)]);
    EXPECT_EQ(b.User(record).FieldText(f::Name), stored);
    bool found = false;
    for (const auto& e : index) found = found || (e.NameCrc == shared::CRC32STR(stored) && e.RecordNo == record);
    EXPECT_TRUE(found) << stored << " (record " << record << ") is missing from the index";
  }
  EXPECT_GT(renamed, 0) << "no rename was done at all";
  auto check = Boardusers(b, 0, "check");
  EXPECT_FALSE(Has(check.out, "USERS.IDX")) << check.out;
  EXPECT_FALSE(b.Exists("MWORK/CORBIEL.LCK"));
}

// The clean-up of temporary files before a rename: the other mount's
// temporary index that a program is writing now stays; one older than the
// lock goes.
TEST(ShareBoard, CleanUpLeavesTheOtherMountsTemporaryIndex) {
  ShareMounts share;
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  const std::string fresh = "MWORK/USERS.IDX.tmp" + std::to_string(::getpid()) + "-7";
  const std::string old = "MWORK/USERS.IDX.tmp99999-0";
  b.Write(old, "left by a run that crashed an hour ago");
  const fs::path oldThroughB = fs::path(b.main(1)) / old;
  struct timespec hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, oldThroughB.c_str(), hourAgo, 0), 0);
  EditorRun run(b.cfg[0].path(), "Nmary jones\rQ", 0, [&] {
    // Through the other mount, after the editor took the board.
    testsupport::WriteFileBytes(fs::path(b.main(1)) / fresh, "being written");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(b.User(1).FieldText(f::Name), "Mary Jones");
  EXPECT_TRUE(b.Exists(fresh)) << "a temporary file another machine writes now stays";
  EXPECT_FALSE(b.Exists(old)) << "the leftover older than the lock goes";
}

// The server's SFTP program wants an account it can look up: the sysop's
// account on the server is the system's "nobody".
uid_t SysopAccount() {
  const passwd* pw = ::getpwnam("nobody");
  return pw ? pw->pw_uid : 65534;
}

// The board's files belong to the board's account and group; the share
// maps the sysop to an account of the board's group, which may write the
// files but give none away. The server refuses the owner with EACCES.
TEST(ShareBoard, ASysopInTheBoardsGroupRenamesInPlace) {
  constexpr uid_t kBoard = 4001;
  constexpr gid_t kBoardGroup = 4321;
  const uid_t kSysop = SysopAccount();
  ShareMounts share(testsupport::ServerAccount{kSysop, kSysop, {kSysop, kBoardGroup}});
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  for (const auto& e : fs::recursive_directory_iterator(share.served())) {
    ASSERT_EQ(::lchown(e.path().c_str(), kBoard, kBoardGroup), 0);
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0770) : fs::perms(0660));
  }
  auto set = Boardusers(b, 0, "set 2 'name=Bo Brand'");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(b.User(2).FieldText(f::Name), "Bo Brand");
  struct stat st {};
  ASSERT_EQ(::stat((share.served() / boardbuilder::kIndexFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kBoard) << "rewritten in place: the board keeps its index";
  EXPECT_EQ(st.st_gid, kBoardGroup);
  bool found = false;
  for (const auto& e : shared::DecodeIndex(b.Read(boardbuilder::kIndexFile)))
    found = found || (e.NameCrc == shared::CRC32STR("Bo Brand") && e.RecordNo == 2);
  EXPECT_TRUE(found);
}

// The user file's group is one the sysop's account is not in: the backup
// cannot take it, and is made without it (and without the group's bits).
TEST(ShareBoard, TheBackupIsMadeWhereItsGroupCannotBeGiven) {
  constexpr gid_t kBoardGroup = 4321;
  const uid_t kSysop = SysopAccount();
  ShareMounts share(testsupport::ServerAccount{kSysop, kSysop, {kSysop}});
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  for (const auto& e : fs::recursive_directory_iterator(share.served())) {
    ASSERT_EQ(::lchown(e.path().c_str(), kSysop, kBoardGroup), 0);
    fs::permissions(e.path(), e.is_directory() ? fs::perms(0770) : fs::perms(0660));
  }
  EditorRun run(b.cfg[0].path(), "Q");
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(b.Exists("MWORK/USRS.DAT")) << "no backup made";
  EXPECT_EQ(b.Read("MWORK/USRS.DAT"), b.Read(boardbuilder::kUsersFile));
  struct stat st {};
  ASSERT_EQ(::stat((share.served() / "MWORK/USRS.DAT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u) << "the passwords are not shown to another group";
}

// A rename through one mount killed at a random moment, fifty times: the
// index is the old one or the new one, never a mix, and the lock file is
// gone or stale, so that the next rename through the other mount goes on.
TEST(ShareBoard, KilledRenameLeavesWholeIndexAndLockToTakeOver) {
  ShareMounts share;
  SKIP_WITHOUT(share);
  ShareBoard b(share);
  std::mt19937 random(2026);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Boardusers(b, 0, "set 1 'name=Warm Up'").status, 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // A kill may land while a sanitizer build's leak check runs at the
  // program's end; the check then writes a report that it could not
  // finish, which fails the suite. A run killed on purpose is not checked
  // for leaks (the run that follows it is). Made before the fork: the
  // child only execs.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string noLeakCheck =
      "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") + (sanitizer != nullptr ? ":" : "") +
      "detect_leaks=0";
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).substr(0, 13) != "ASAN_OPTIONS=") env.push_back(*e);
  env.push_back(const_cast<char*>(noLeakCheck.c_str()));
  env.push_back(nullptr);
  int killedMidway = 0;
  for (int k = 0; k < 50; ++k) {
    SCOPED_TRACE("kill " + std::to_string(k));
    const std::string before = b.Read(boardbuilder::kIndexFile);
    const std::string name = "Killed " + std::to_string(k);
    const std::string board = b.main(0), nameArg = "name=" + name;
    const char* const argv[] = {BOARDUSERS_PATH, "--board", board.c_str(), "set", "1", nameArg.c_str(), nullptr};
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execve(BOARDUSERS_PATH, const_cast<char* const*>(argv), env.data());
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole.count() + 1)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) ++killedMidway;
    const std::string afterKill = b.Read(boardbuilder::kIndexFile);
    std::optional<platform::LockHolder> left = platform::ReadLockFile(b.main(1) + "/MWORK/CORBIEL.LCK");
    if (left) {
      EXPECT_EQ(left->pid, pid);
      EXPECT_TRUE(platform::HolderIsGone(*left)) << "a lock left by the killed run is stale";
    }
    // The same rename through the other mount, to its end.
    CommandRun next = Boardusers(b, 1, "set 1 " + Shell("name=" + name));
    ASSERT_EQ(next.status, 0) << next.err;
    const std::string after = b.Read(boardbuilder::kIndexFile);
    EXPECT_TRUE(afterKill == before || afterKill == after) << "a torn index";
    EXPECT_FALSE(b.Exists("MWORK/CORBIEL.LCK"));
  }
  EXPECT_GT(killedMidway, 0) << "no kill landed before the rename ended";
  EXPECT_FALSE(Has(Boardusers(b, 0, "check").out, "USERS.IDX"));
}

}  // namespace
