// The backup of the user file on a board that other accounts can write:
// whatever stands at MWORK\USRS.DAT, before the start or put there during
// the "Backing Up" wait, is never written, followed or replaced, and the
// copy may be read by no more accounts than the user file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/copyfile.h"
#include "editor/startup.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "support/board_fixture.h"
#include "support/dir_entries.h"
#include "support/other_account.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Entries;
using testsupport::MakeUser;

const std::set<std::string> kBoardFiles = {"USERS.DAT", "FAREA.DAT", "MCONF.DAT"};

// The scripted backend, with something done at the start of each sleep:
// the backup's two-second wait is the moment another account would use.
class SleepHookBackend : public platform::ScriptedBackend {
 public:
  std::function<void()> onSleep;
  void Sleep(double seconds) override {
    if (onSleep) onSleep();
    ScriptedBackend::Sleep(seconds);
  }
};

struct StartUp {
  SleepHookBackend backend;
  platform::Console con{backend};
  int status = -1;
  void Run(const testsupport::Board& board) {
    testsupport::ChangeDir cd(board.dir.path());
    status = editor::RunEditorMain(con, "NOPROTO");
  }
  bool ReachedRecordScreen() const {
    for (const auto& w : backend.waits())
      if (w.kind == platform::ScriptedBackend::Wait::Key) return w.screen.Text(25).find("Choose: [") == 0;
    return false;
  }
  bool ShowedBackupMessage() const {
    for (const auto& w : backend.waits())
      if (w.screen.Text(13).find("Backing Up User Data File....") != std::string::npos) return true;
    return false;
  }
};

enum class When { BeforeStart, DuringWait };

struct Planted {
  const char* what;
  When when;
  // Puts something at the backup's name; victim is a path outside the board.
  std::function<void(const fs::path& backup, const fs::path& victim)> plant;
  bool victimExists;  // a file that was there before (else none may appear)
};

TEST(BackupCreation, WhatStandsAtTheBackupsNameIsLeftAsItIs) {
  auto linkTo = [](const fs::path& backup, const fs::path& victim) { fs::create_symlink(victim, backup); };
  auto plainFile = [](const fs::path& backup, const fs::path&) {
    testsupport::WriteFileBytes(backup, "someone else's file");
  };
  const std::vector<Planted> cases = {
      {"a link to a file, before the start", When::BeforeStart, linkTo, true},
      {"a link that leads nowhere, before the start", When::BeforeStart, linkTo, false},
      {"a link to a file, during the wait", When::DuringWait, linkTo, true},
      {"a link that leads nowhere, during the wait", When::DuringWait, linkTo, false},
      {"a file, during the wait", When::DuringWait, plainFile, true},
  };
  const std::string victimBytes = "the victim's own bytes\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Board board({MakeUser("Ann"), MakeUser("Bob")});
    std::string users = board.usersBytes();
    testsupport::TempDir elsewhere;
    fs::path victim = elsewhere.path() / "victim";
    if (c.victimExists) testsupport::WriteFileBytes(victim, victimBytes);
    fs::path mwork = board.dir.path() / "MWORK";
    fs::path backup = mwork / "USRS.DAT";
    struct stat planted {};

    StartUp run;
    auto plant = [&] {
      c.plant(backup, victim);
      ASSERT_EQ(::lstat(backup.c_str(), &planted), 0);
    };
    if (c.when == When::BeforeStart)
      plant();
    else
      run.backend.onSleep = [&] {
        if (!fs::exists(fs::symlink_status(backup))) plant();
      };
    run.Run(board);

    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.ReachedRecordScreen());
    // A name already taken counts as a backup: no message, no wait.
    EXPECT_EQ(run.ShowedBackupMessage(), c.when == When::DuringWait);
    if (c.victimExists)
      EXPECT_EQ(testsupport::ReadFileBytes(victim), victimBytes);
    else
      EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << "a file was created through the link";
    struct stat after {};
    ASSERT_EQ(::lstat(backup.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, planted.st_ino) << "what was planted was replaced";
    EXPECT_EQ(after.st_size, planted.st_size);
    std::set<std::string> want = kBoardFiles;
    want.insert("USRS.DAT");
    EXPECT_EQ(Entries(mwork), want) << "the dropped copy stayed";
    EXPECT_EQ(board.usersBytes(), users);
  }
}

// The backup holds every password: its group is the user file's, or it has
// no group bits at all.
struct Access {
  const char* what;
  testsupport::Account runner;
  uid_t fileUid;
  mode_t fileMode;
  gid_t wantGid;
  mode_t wantMode;
};

constexpr uid_t kSysop = 4002;
constexpr gid_t kSysopGroup = 4002;
constexpr gid_t kBoardGroup = 4321;

TEST(BackupCreation, TakesTheUserFilesGroupAndMode) {
  if (!testsupport::CanRunAsOthers()) GTEST_SKIP() << "needs root to act as other accounts";
  const std::vector<Access> cases = {
      {"root", {0, 0, {}}, 0, 0640, kBoardGroup, 0640},
      {"a sysop in the board's group", {kSysop, kSysopGroup, {kBoardGroup}}, kSysop, 0640, kBoardGroup, 0640},
      {"a sysop outside the board's group", {kSysop, kSysopGroup, {}}, kSysop, 0640, kSysopGroup, 0600},
      {"a private user file", {kSysop, kSysopGroup, {kBoardGroup}}, kSysop, 0600, kBoardGroup, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    fs::path mwork = dir.path() / "MWORK";
    dir.Write("MWORK/USERS.DAT", std::string(512, 'u'));
    fs::path users = mwork / "USERS.DAT";
    ASSERT_EQ(::chown(users.c_str(), c.fileUid, kBoardGroup), 0);
    ASSERT_EQ(::chmod(users.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chown(mwork.c_str(), c.runner.uid, c.runner.gid), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);

    int result = testsupport::RunAs(c.runner, [&] { return editor::CopyFile(users.string(), (mwork / "USRS.DAT").string()); });
    EXPECT_EQ(result, 0);
    struct stat st {};
    ASSERT_EQ(::stat((mwork / "USRS.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, c.wantGid);
    EXPECT_EQ(st.st_mode & 07777, c.wantMode);
    EXPECT_EQ(dir.Read("MWORK/USRS.DAT"), std::string(512, 'u'));
  }
}

TEST(BackupCreation, ASourceThatIsNoFileIsNotCopied) {
  // A FIFO would hold the copy until a writer came; a device would fill the
  // disk. Both are treated as a missing user file: start-up goes on.
  testsupport::TempDir dir;
  fs::path fifo = dir.path() / "FIFO.DAT";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "ZERO.DAT");
  for (const char* source : {"FIFO.DAT", "ZERO.DAT"}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(editor::CopyFile((dir.path() / source).string(), (dir.path() / "USRS.DAT").string()), ENOENT);
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"FIFO.DAT", "ZERO.DAT"}));
  }
}

}  // namespace
