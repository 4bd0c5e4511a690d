// The block copy and the one-time backup of the user file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "editor/copyfile.h"
#include "editor/startup.h"
#include "platform/fault_injection.h"
#include "platform/file_copy.h"
#include "support/board_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::faults::Inject;
using platform::faults::Op;
using testsupport::MakeUser;

// A time stamp well in the past, with a fraction, so that a copy that takes
// "now" or drops the fraction shows.
const fs::file_time_type kOldTime = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400) +
                                    std::chrono::milliseconds(250);

// The i / 1024 term keeps the blocks apart. Since 7 * 1024 is a multiple of 256, i * 7 alone would
// repeat the same bytes in each 1024-byte block; with the term, byte 0 is 0 and byte 1024 is 1, so
// a repeated or swapped block shows.
std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 1024) & 0xFF);
  return s;
}

class CopyFileTest : public ::testing::Test {
 protected:
  // Injected faults outlive the test body, so they are cleared here or a leftover one could strike
  // the next test.
  void TearDown() override { platform::faults::ClearAll(); }
  // Only the name is built here; a test that needs the source has to write it first.
  std::string Src() const { return dir.str() + "/SRC.DAT"; }
  std::string Dst() const { return dir.str() + "/DST.DAT"; }
  testsupport::TempDir dir;
};

TEST_F(CopyFileTest, CopiesBytesAndKeepsTheTime) {
  // Empty, under a block, exactly one and two blocks, and an odd tail.
  for (size_t size : {0u, 1u, 1023u, 1024u, 2048u, 3000u}) {
    SCOPED_TRACE(size);
    dir.Write("SRC.DAT", Pattern(size));
    // The time is set after the write, because writing the file would stamp it with the present.
    fs::last_write_time(Src(), kOldTime);
    ::chmod(Src().c_str(), 0640);
    // The directory is shared by all the sizes, and the copy left by the last round would make
    // this one end with EEXIST.
    fs::remove(Dst());
    EXPECT_EQ(editor::CopyFile(Src(), Dst()), 0);
    EXPECT_EQ(dir.Read("DST.DAT"), Pattern(size));
    EXPECT_EQ(fs::last_write_time(Dst()), kOldTime);
    EXPECT_EQ(dir.Read("SRC.DAT"), Pattern(size));
  }
}

TEST_F(CopyFileTest, AnExistingTargetIsNeverWritten) {
  dir.Write("SRC.DAT", Pattern(3000));
  // The old target is longer than the 3000-byte source, so emptying it, overwriting its start or
  // replacing it would each change what is read back.
  const std::string older = "an older and longer target" + std::string(4000, 'x');
  dir.Write("DST.DAT", older);
  EXPECT_EQ(editor::CopyFile(Src(), Dst()), EEXIST);
  EXPECT_EQ(dir.Read("DST.DAT"), older);
  EXPECT_EQ(editor::CopyFile(Src(), Src()), EEXIST) << "a copy onto itself must not empty the source";
  EXPECT_EQ(dir.Read("SRC.DAT"), Pattern(3000));
  // SRC.DAT and DST.DAT make two entries; a temporary file left by the refused copies would be a
  // third.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u) << "a dropped copy stayed behind";
}

TEST_F(CopyFileTest, NewTargetKeepsTheSourcesPermissions) {
  // The user file holds passwords: its copy must not be readable by more
  // people than the file itself.
  dir.Write("SRC.DAT", "secret");
  ::chmod(Src().c_str(), 0600);
  ASSERT_EQ(editor::CopyFile(Src(), Dst()), 0);
  struct stat info;
  ASSERT_EQ(::stat(Dst().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CopyFileTest, EmptyNamesAreTwoAndOpenNothing) {
  dir.Write("SRC.DAT", "abc");
  // A pending open failure shows whether anything was opened.
  Inject(Op::Open, EIO, 0, 1);
  EXPECT_EQ(editor::CopyFile(Src(), ""), 2);
  EXPECT_EQ(editor::CopyFile("", Dst()), 2);
  // A name that starts with a zero byte counts as empty, whatever follows it.
  EXPECT_EQ(editor::CopyFile(std::string(1, '\0') + "x", Dst()), 2);
  EXPECT_FALSE(dir.Exists("DST.DAT"));
  // With two usable names the copy does open a file and meets the waiting EIO, which proves that
  // the three calls above opened nothing.
  EXPECT_EQ(editor::CopyFile(Src(), Dst()), EIO) << "the pending failure was used up";
}

TEST_F(CopyFileTest, NamesAreCutTo79Characters) {
  std::string name = dir.str() + "/";
  // The name is padded to exactly 79 characters, directory included. The subtraction is unsigned,
  // so the temporary directory's path has to be shorter than that.
  name += std::string(79 - name.size(), 'n');
  ASSERT_EQ(name.size(), 79u);
  testsupport::WriteFileBytes(name, "long");
  // The name passed is 100 characters long and no such file exists. The copy can only succeed if
  // the last 21 are dropped.
  EXPECT_EQ(editor::CopyFile(name + "IGNORED-TAIL-OF-21-CH", Dst()), 0);
  EXPECT_EQ(dir.Read("DST.DAT"), "long");
}

TEST_F(CopyFileTest, FailuresAreCodesAndLeaveNoHalfCopy) {
  EXPECT_EQ(editor::CopyFile(dir.str() + "/NONE.DAT", Dst()), ENOENT);
  EXPECT_FALSE(dir.Exists("DST.DAT"));
  EXPECT_EQ(editor::CopyFile(dir.str(), Dst()), ENOENT) << "a directory is no file to copy";
  // SRC.DAT is not written until the next step, so the same call that gave EEXIST for an existing
  // file gives ENOENT here.
  EXPECT_EQ(editor::CopyFile(Src(), Src()), ENOENT);

  // 5000 bytes are four full blocks of 1024 and a tail of 904, enough for the faults below to
  // strike in the middle of a copy.
  dir.Write("SRC.DAT", Pattern(5000));

  // The skip field is the number of calls of that kind let through before the fault strikes; an
  // open fault with skip 1 spares the source and hits the target. An err of 0 on a write stands
  // for a short write, which has no errno and is reported as kCopyShortWrite.
  struct Fault {
    Op op;
    int err;
    int skip;
    int16_t want;
  };
  const std::vector<Fault> faults = {
      {Op::Write, ENOSPC, 2, ENOSPC},
      {Op::Write, 0, 1, platform::kCopyShortWrite},
      {Op::Read, EIO, 3, EIO},
      {Op::Open, ENXIO, 1, ENXIO},  // the target's create
      {Op::Sync, EDQUOT, 0, EDQUOT},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.err);
    platform::faults::ClearAll();
    Inject(f.op, f.err, f.skip);
    EXPECT_EQ(editor::CopyFile(Src(), Dst()), f.want);
    EXPECT_FALSE(dir.Exists("DST.DAT")) << "an incomplete copy stayed";
    // Only SRC.DAT may remain, so any further entry is a leftover, whatever its name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "the temporary copy stayed";
    EXPECT_EQ(dir.Read("SRC.DAT"), Pattern(5000));
  }
}

// This split decides how a failed backup ends: the tests below expect the fatal screen for the
// first group, while for codes such as EACCES the editor goes on.
TEST(CopyOutcome, OnlyDiskConditionsCountAsDiskFailures) {
  for (int code : {platform::kCopyShortWrite, ENOSPC, EDQUOT, ENXIO, ENODEV, ENOMEDIUM, EIO})
    EXPECT_TRUE(platform::IsDiskFailure(code)) << code;
  // The plain 2 is what CopyFile returns for an empty name; on Linux it is the same number as
  // ENOENT.
  for (int code : {0, 2, ENOENT, ENOTDIR, EACCES, EPERM, EROFS, EISDIR, EINVAL, EMFILE, ENAMETOOLONG})
    EXPECT_FALSE(platform::IsDiskFailure(code)) << code;
}

// ---- The backup at start-up ----

class Backup : public ::testing::Test {
 protected:
  void TearDown() override { platform::faults::ClearAll(); }
  // The editor looks for CORBIEL.CFG in the current directory, hence the change to the board's
  // own. The result is the exit status: 0 after a normal run, 1 after a fatal screen.
  int Run(const testsupport::Board& b, testsupport::ConsoleRig& rig) {
    testsupport::ChangeDir cd(b.dir.path());
    return editor::RunEditorMain(rig.con, "NOPROTO");
  }
  // Only the first wait for a key is judged, by whether row 25 begins with the prompt. A run that
  // ended before asking for a key gives false.
  static bool ReachedRecordScreen(const testsupport::ConsoleRig& rig) {
    for (const auto& w : rig.backend.waits())
      if (w.kind == platform::ScriptedBackend::Wait::Key) return w.screen.Text(25).find("Choose: [") == 0;
    return false;
  }
  // The backup's message, shown alone during its two-second wait.
  static void ExpectBackupMessage(const testsupport::ConsoleRig& rig) {
    auto sleeps = rig.backend.sleeps();
    // A failed ASSERT returns from this helper only, which protects the index below; the calling
    // test carries on.
    ASSERT_FALSE(sleeps.empty());
    EXPECT_DOUBLE_EQ(sleeps[0].seconds, 2.0);
    EXPECT_TRUE(testsupport::HasText(sleeps[0].screen, 13, 26, "Backing Up User Data File....", 30));
    for (int row = 1; row <= 25; ++row)
      if (row != 13) {
        EXPECT_TRUE(testsupport::RowBlank(sleeps[0].screen, row)) << row;
      }
  }
  static bool ShowedBackupMessage(const testsupport::ConsoleRig& rig) {
    // Key waits are searched too, so a message shown without its sleep would still be found.
    for (const auto& w : rig.backend.waits())
      if (w.screen.Text(13).find("Backing Up") != std::string::npos) return true;
    return false;
  }
};

TEST_F(Backup, MadeOnceByteForByteWithTheTimeKept) {
  testsupport::Board board({MakeUser("Ann"), MakeUser("Bob")});
  fs::last_write_time(board.userFile(), kOldTime);
  std::string users = board.usersBytes();
  {
    testsupport::ConsoleRig rig;
    EXPECT_EQ(Run(board, rig), 0);
    ExpectBackupMessage(rig);
    EXPECT_TRUE(ReachedRecordScreen(rig));
  }
  EXPECT_EQ(board.dir.Read("MWORK/USRS.DAT"), users);
  EXPECT_EQ(fs::last_write_time(board.dir.path() / "MWORK/USRS.DAT"), kOldTime);
  EXPECT_EQ(board.usersBytes(), users);

  // The next start finds the copy and neither shows the message nor waits,
  // and the copy is not refreshed although the user file changed.
  board.dir.Write("MWORK/USERS.DAT", testsupport::UserFileBytes({MakeUser("Cy")}));
  // A fresh rig records the second run alone; the first one's sleep would otherwise be counted
  // here.
  testsupport::ConsoleRig rig;
  EXPECT_EQ(Run(board, rig), 0);
  EXPECT_TRUE(rig.backend.sleeps().empty());
  EXPECT_FALSE(ShowedBackupMessage(rig));
  EXPECT_EQ(board.dir.Read("MWORK/USRS.DAT"), users);
}

TEST_F(Backup, CopiesTheBoardsUserFileWhateverEntryOneNames) {
  testsupport::Board board({MakeUser("Ann")});
  std::string boardUsers = board.usersBytes();
  board.dir.Write("ELSEWHERE/USERS.DAT", testsupport::UserFileBytes({MakeUser("Bob"), MakeUser("Cy")}));
  // The first line names a user file outside the board and the second the main directory. The copy
  // has to come from MWORK under the second, so it holds Ann and not Bob and Cy.
  board.dir.Write("CORBIEL.CFG", board.dir.str() + "/ELSEWHERE/USERS.DAT\r\n" + board.mainDir() + "\r\n");
  testsupport::ConsoleRig rig;
  EXPECT_EQ(Run(board, rig), 0);
  EXPECT_EQ(board.dir.Read("MWORK/USRS.DAT"), boardUsers);
}

TEST_F(Backup, MissingSourceShowsTheMessageAndGoesOn) {
  testsupport::Board board({MakeUser("Ann")});
  board.dir.Write("ELSEWHERE/USERS.DAT", board.usersBytes());
  fs::remove(board.dir.path() / "MWORK/USERS.DAT");
  // The user file named by the first line still exists, so the editor can open it and reach the
  // record screen although the backup had no source.
  board.dir.Write("CORBIEL.CFG", board.dir.str() + "/ELSEWHERE/USERS.DAT\r\n" + board.mainDir() + "\r\n");
  testsupport::ConsoleRig rig;
  EXPECT_EQ(Run(board, rig), 0);
  ExpectBackupMessage(rig);
  EXPECT_TRUE(ReachedRecordScreen(rig));
  EXPECT_FALSE(board.dir.Exists("MWORK/USRS.DAT"));
}

// The 186 screen, as the fatal-screen tests check it in full.
bool ShowsBackupFailure(const platform::Screen& s) {
  return testsupport::HasText(s, 4, 4, "Something is Wrong with your Disk. I was Unable to Backup the Data File.", 9) &&
         testsupport::HasText(s, 6, 4, "formatted and ready.  In addition, Check if you have enough FREE SPACE!!", 8);
}

TEST_F(Backup, InjectedDiskFaultsEndOn186AndOthersGoOn) {
  struct Case {
    Op op;
    int err;
    bool fatal;
  };
  const std::vector<Case> cases = {
      {Op::Write, ENOSPC, true}, {Op::Write, EDQUOT, true}, {Op::Write, 0, true},  // short write
      {Op::Write, EIO, true},    {Op::Write, ENXIO, true},  {Op::Sync, ENODEV, true},
      {Op::Sync, ENOMEDIUM, true}, {Op::Write, EACCES, false}, {Op::Write, EROFS, false},
      {Op::Write, EBADF, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.err) + (c.op == Op::Sync ? " on sync" : " on write"));
    testsupport::Board board({MakeUser("Ann"), MakeUser("Bob")});
    std::string users = board.usersBytes();
    platform::faults::ClearAll();
    // The fault is set only after the board is built, since the fixture's own writes could use it
    // up or fail on it.
    Inject(c.op, c.err);
    testsupport::ConsoleRig rig;
    int status = Run(board, rig);
    // Cleared before the checks, so that reading the files back cannot meet the fault.
    platform::faults::ClearAll();
    if (c.fatal) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(ShowsBackupFailure(rig.con.screen()));
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ReachedRecordScreen(rig));
    }
    // The message comes before the copy is tried, so it is expected whether the run ends or goes
    // on.
    ExpectBackupMessage(rig);
    EXPECT_FALSE(board.dir.Exists("MWORK/USRS.DAT")) << "a failed copy must not pass for a backup later";
    EXPECT_EQ(board.usersBytes(), users);
  }
}

// A board on a real, small file system that the copy fills up.
TEST_F(Backup, ReallyFullDiskEndsOn186) {
  testsupport::TempDir mountPoint;
  // Mounting needs privileges that a test run often lacks; the test is then skipped, not failed.
  if (::mount("corbiel-test", mountPoint.str().c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (errno " << errno << ")";
  // Created only once the mount has succeeded, and declared after mountPoint so that it is
  // destroyed first: the file system is detached before the directory under it is removed, also
  // when an ASSERT leaves early.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint.str()};

  // 40 KB of users leave no room for their 40 KB copy.
  std::vector<shared::UserRecord> users;
  // 160 records of 256 bytes are 40960 bytes, which leaves at most 24 KB of the 64 KB. The names
  // run from A to Z and start again.
  for (int i = 0; i < 160; ++i) users.push_back(MakeUser("User " + std::string(1, static_cast<char>('A' + i % 26))));
  std::string bytes = testsupport::UserFileBytes(users);
  fs::path root = mountPoint.path();
  fs::create_directories(root / "MWORK");
  testsupport::WriteFileBytes(root / "MWORK/USERS.DAT", bytes);
  testsupport::WriteFileBytes(root / "MWORK/FAREA.DAT", testsupport::FileAreaBytes({{false, "Files"}}));
  testsupport::WriteFileBytes(root / "MWORK/MCONF.DAT", testsupport::MsgConfBytes({{false, "Main"}}));
  // Checks that the user file itself fitted on the small disk; otherwise the run could fail for
  // another reason than the copy.
  ASSERT_EQ(testsupport::ReadFileBytes(root / "MWORK/USERS.DAT"), bytes);
  // The configuration file lives outside the small disk and takes none of its space.
  testsupport::TempDir cwd;
  cwd.Write("CORBIEL.CFG", (root / "MWORK/USERS.DAT").string() + "\r\n" + root.string() + "\r\n");

  testsupport::ConsoleRig rig;
  int status;
  {
    testsupport::ChangeDir cd(cwd.path());
    status = editor::RunEditorMain(rig.con, "");
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(ShowsBackupFailure(rig.con.screen()));
  EXPECT_FALSE(fs::exists(root / "MWORK/USRS.DAT"));
  EXPECT_EQ(testsupport::ReadFileBytes(root / "MWORK/USERS.DAT"), bytes);
}

}  // namespace
