// The platform's files: host errors as run-time numbers, record files, line
// files, whole-file replacement, and failures made by the fault hooks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/replace_file.h"
#include "platform/line_file.h"
#include "platform/record_file.h"
#include "support/test_support.h"

namespace {

using platform::RunTimeError;
using platform::faults::Op;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// The run-time number a call fails with, or 0 when it does not fail.
int FailureOf(const std::function<void()>& call) {
  // Only RunTimeError becomes a number; an exception of another type leaves the helper and is
  // reported by gtest. No expected error in the tables is numbered 0, so 0 can stand for success.
  try {
    call();
  } catch (const RunTimeError& e) {
    return e.number();
  }
  return 0;
}

// The faults are set through free functions and so outlive a test object. gtest runs TearDown even
// after a failed ASSERT, so a fault that was injected but not used up cannot strike the next test.
struct FaultsCleared : ::testing::Test {
  void TearDown() override { platform::faults::ClearAll(); }
};

TEST(ErrorNumbers, HostErrorsMapToTheMessageTable) {
  struct Case {
    int err;
    // The flag matters for ENOENT: a missing last name is 53, a missing directory part 76. ENOTDIR
    // is 76 either way.
    bool inDirectory;
    int number;
  };
  const Case cases[] = {
      {ENOENT, false, 53}, {ENOENT, true, 76},   {ENOTDIR, true, 76}, {ENOTDIR, false, 76},
      {EACCES, false, 70}, {EPERM, false, 70},   {EROFS, false, 70},  {ENOSPC, false, 61},
      {EDQUOT, false, 61}, {EIO, false, 57},     {EMFILE, false, 67}, {ENFILE, false, 67},
      {ENAMETOOLONG, false, 64}, {EINVAL, false, 64}, {EISDIR, false, 75}, {EBUSY, false, 75},
      {ELOOP, false, 75},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ErrorNumberForErrno(c.err, c.inDirectory), c.number)
        << "errno " << c.err << (c.inDirectory ? " in a directory part" : "");
}

class RecordFileTest : public FaultsCleared {
 protected:
  TempDir dir;
  std::string path(const std::string& rel = "MWORK/DATA.DAT") const { return dir.str() + "/" + rel; }
};

TEST_F(RecordFileTest, OpensExistingFilesOnly) {
  dir.Write("MWORK/DATA.DAT", std::string(20, 'x'));
  // Drive C: is sent to the temporary directory, so "C:\mwork\data.dat" has to find MWORK/DATA.DAT
  // although its letters are in lower case. Q: is unset so that a value in the caller's
  // environment cannot change the expected 76.
  ScopedEnv drive("DOS_DRIVE_C", dir.str());
  ::unsetenv("DOS_DRIVE_Q");
  struct Case {
    std::string path;
    int number;
  };
  const Case cases[] = {
      {path(), 0},
      {"C:\\mwork\\data.dat", 0},
      {path("MWORK/NONE.DAT"), 53},
      {path("NODIR/DATA.DAT"), 76},
      {path("MWORK/DATA.DAT/INNER"), 76},  // a plain file used as a directory
      {"Q:\\MWORK\\DATA.DAT", 76},
      {path("MWORK"), 53},  // a directory is no record file: as if none were there
      {"", 64},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { platform::RecordFile f(c.path, 10); }), c.number) << "'" << c.path << "'";
  }
  // Nothing was created by the failed opens.
  EXPECT_FALSE(dir.Exists("MWORK/NONE.DAT"));
  EXPECT_FALSE(dir.Exists("NODIR"));
}

TEST_F(RecordFileTest, AFailedOpenGivesItsNumber) {
  dir.Write("MWORK/DATA.DAT", "abc");
  platform::faults::Inject(Op::Open, EACCES);
  EXPECT_EQ(FailureOf([&] { platform::RecordFile f(path(), 10); }), 70);
  platform::faults::Inject(Op::Open, EMFILE);
  EXPECT_EQ(FailureOf([&] { platform::RecordFile f(path(), 10); }), 67);
  // No new fault was injected, so this success shows that a fault is used up by the call it fails.
  EXPECT_EQ(FailureOf([&] { platform::RecordFile f(path(), 10); }), 0);
}

TEST_F(RecordFileTest, ReadsZerosPastTheEnd) {
  dir.Write("MWORK/DATA.DAT", "0123456789ABCDE");  // one record and a half
  platform::RecordFile f(path(), 10);
  EXPECT_EQ(f.Length(), 15);
  uint8_t buf[10];
  // Records count from 1, so record 2 starts at byte (2 - 1) * 10 = 10: the five bytes ABCDE are
  // left there and the other five of the buffer become zeros.
  f.Read(2, buf);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 10), std::string("ABCDE\0\0\0\0\0", 10));
  // Record 7 would start at byte 60, wholly past the 15 held; that gives zeros too and is no
  // error.
  f.Read(7, buf);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 10), std::string(10, '\0'));
  EXPECT_EQ(FailureOf([&] { f.Read(0, buf); }), 63);
}

// Write extends the file, as an access file grows to the user's record;
// Rewrite and the runs, for a file whose records are never added, refuse a
// record the file does not hold (75) and write nothing, and the runs write
// a trailing partial record over only its bytes in the file.
TEST_F(RecordFileTest, OnlyWriteGoesPastTheEnd) {
  const std::string before = "0123456789ABCDE";  // one record and a half
  const uint8_t rec[20] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j',
                           'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't'};
  using Runs = std::vector<platform::RecordRun>;
  struct Case {
    const char* what;
    std::function<void(platform::RecordFile&)> write;
    int number;
    std::string after;
  };
  // With 10-byte records the 15-byte file holds record 1 and half of record 2. Write(3) starts at
  // byte 20, so bytes 15 to 19 become zeros and the file grows to 30. A run is its first record, a
  // count and the bytes: {1, 2} spans 20 bytes but stores the 15 that fit, a to o. {2, 2} is
  // refused because record 3 is not there. With a good run before a bad one even record 1 keeps
  // its bytes, so the runs must be checked before the first is written.
  const Case cases[] = {
      {"Write past the end", [&](auto& f) { f.Write(3, rec); }, 0,
       before + std::string(5, '\0') + "abcdefghij"},
      {"Rewrite of a whole record", [&](auto& f) { f.Rewrite(1, rec); }, 0, "abcdefghijABCDE"},
      {"Rewrite of the partial record", [&](auto& f) { f.Rewrite(2, rec); }, 75, before},
      {"Rewrite past the end", [&](auto& f) { f.Rewrite(3, rec); }, 75, before},
      {"a run over the partial record", [&](auto& f) { f.WriteRunsWithin(Runs{{1, 2, rec}}); }, 0,
       "abcdefghijklmno"},
      {"a run of the partial record", [&](auto& f) { f.WriteRunsWithin(Runs{{2, 1, rec}}); }, 0, "0123456789abcde"},
      {"a run past the end", [&](auto& f) { f.WriteRunsWithin(Runs{{3, 1, rec}}); }, 75, before},
      {"a run into the end", [&](auto& f) { f.WriteRunsWithin(Runs{{2, 2, rec}}); }, 75, before},
      {"a good run and one past the end", [&](auto& f) { f.WriteRunsWithin(Runs{{1, 1, rec}, {3, 1, rec}}); }, 75,
       before},
      {"CheckStillHolds of the partial record", [&](auto& f) { f.CheckStillHolds(2); }, 75, before},
      {"CheckStillHolds of a whole record", [&](auto& f) { f.CheckStillHolds(1); }, 0, before},
  };
  for (const Case& c : cases) {
    // The file is put back before it is opened, as the case before may have changed its bytes or
    // length.
    dir.Write("MWORK/DATA.DAT", before);
    platform::RecordFile f(path(), 10);
    EXPECT_EQ(FailureOf([&] { c.write(f); }), c.number) << c.what;
    // The file is read back while f is still open, so a write has to be visible without closing
    // it.
    EXPECT_EQ(dir.Read("MWORK/DATA.DAT"), c.after) << c.what;
  }
}

TEST_F(RecordFileTest, InjectedWriteFailuresAreDiskFull) {
  dir.Write("MWORK/DATA.DAT", std::string(30, '.'));
  platform::RecordFile f(path(), 10);
  const uint8_t rec[10] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};

  platform::faults::Inject(Op::Write, ENOSPC);
  EXPECT_EQ(FailureOf([&] { f.Write(1, rec); }), 61);
  EXPECT_EQ(dir.Read("MWORK/DATA.DAT"), std::string(30, '.'));

  // A short write stores part of the record and is still a full disk.
  platform::faults::Inject(Op::Write, 0);
  EXPECT_EQ(FailureOf([&] { f.Write(2, rec); }), 61);
  // Record 2 starts at byte 10; half of its ten bytes arrive, abcde, and the rest of the record
  // keeps its dots.
  EXPECT_EQ(dir.Read("MWORK/DATA.DAT"), std::string(10, '.') + "abcde" + std::string(15, '.'));

  // After one more good write, the next fails; then all is well again.
  platform::faults::Inject(Op::Write, EIO, 1);
  EXPECT_EQ(FailureOf([&] { f.Rewrite(3, rec); }), 0);
  EXPECT_EQ(FailureOf([&] { f.Rewrite(1, rec); }), 57);
  EXPECT_EQ(FailureOf([&] { f.Write(1, rec); }), 0);

  platform::faults::Inject(Op::Sync, EIO);
  EXPECT_EQ(FailureOf([&] { f.Sync(); }), 57);
  platform::faults::Inject(Op::Read, EIO);
  uint8_t buf[10];
  EXPECT_EQ(FailureOf([&] { f.Read(1, buf); }), 57);
}

class LineFileTest : public FaultsCleared {
 protected:
  TempDir dir;
};

TEST_F(LineFileTest, LinesEndAtCrLfOrLf) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t maxLines;
    std::vector<std::string> lines;
  };
  // The text before a Ctrl+Z still counts as a line, but a Ctrl+Z at the start of a line adds no
  // empty one. Reaching maxLines is no error: the lines after it are left out.
  const Case cases[] = {
      {"CR LF", "C:\\DUNVIK\\MWORK\\USERS.DAT\r\nC:\\DUNVIK\r\n", 15, {"C:\\DUNVIK\\MWORK\\USERS.DAT", "C:\\DUNVIK"}},
      {"LF alone", "one\ntwo\n", 15, {"one", "two"}},
      {"last line without an end", "one\r\ntwo", 15, {"one", "two"}},
      {"empty lines count", "\r\n\r\nthird\r\n", 15, {"", "", "third"}},
      {"a CR inside a line stays", "a\rb\r\n", 15, {"a\rb"}},
      {"a CR at the very end ends the line", "a\r\nb\r", 15, {"a", "b"}},
      {"Ctrl+Z ends the text", "one\r\ntwo\x1a garbage\r\n", 15, {"one", "two"}},
      {"Ctrl+Z on its own line", "one\r\n\x1a", 15, {"one"}},
      {"at most maxLines", "1\n2\n3\n4\n", 2, {"1", "2"}},
      {"blanks are kept", "  lead, \"q\" \r\n", 15, {"  lead, \"q\" "}},
      {"empty file", "", 15, {}},
  };
  for (const Case& c : cases) {
    dir.Write("CORBIEL.CFG", c.bytes);
    EXPECT_EQ(platform::ReadLines(dir.str() + "/CORBIEL.CFG", c.maxLines), c.lines) << c.what;
  }
  // Ten thousand characters must come back as one line. The name is asked for in lower case though
  // the file is LONG.TXT, so the lookup has to ignore case.
  std::string longLine(10000, 'L');
  dir.Write("LONG.TXT", longLine + "\r\nend");
  EXPECT_EQ(platform::ReadLines(dir.str() + "/long.txt", 15), (std::vector<std::string>{longLine, "end"}));
}

TEST_F(LineFileTest, MissingFileOrDirectory) {
  EXPECT_EQ(FailureOf([&] { platform::ReadLines(dir.str() + "/CORBIEL.CFG", 15); }), 53);
  EXPECT_EQ(FailureOf([&] { platform::ReadLines(dir.str() + "/NWORK/EXTPROT.MNU", 15); }), 76);
  dir.Write("CORBIEL.CFG", "x\r\n");
  platform::faults::Inject(Op::Read, EIO);
  EXPECT_EQ(FailureOf([&] { platform::ReadLines(dir.str() + "/CORBIEL.CFG", 15); }), 57);
}

class ReplaceFileTest : public FaultsCleared {
 protected:
  TempDir dir;
  std::string path() const { return dir.str() + "/MWORK/USERS.IDX"; }
  // Counts what lies beside the target, since a temporary file left by a replacement would show up
  // as a second entry.
  size_t EntriesInMwork() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path() / "MWORK")) ++n;
    return n;
  }
};

TEST_F(ReplaceFileTest, NewBytesWithTheOldPermissions) {
  dir.Write("MWORK/USERS.IDX", "old contents");
  // A new file would not get this mode under the usual umask, so the test can tell kept
  // permissions from default ones.
  ASSERT_EQ(chmod(path().c_str(), 0640), 0);
  // The path comes with backslashes and in lower case and must still reach the same file. The
  // length 9 keeps the NUL inside the new contents from ending the string.
  platform::ReplaceFile(dir.str() + "\\mwork\\users.idx", std::string("new\0bytes", 9));
  EXPECT_EQ(dir.Read("MWORK/USERS.IDX"), std::string("new\0bytes", 9));
  struct stat st;
  ASSERT_EQ(stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(EntriesInMwork(), 1u);
}

TEST_F(ReplaceFileTest, AFailureLeavesTheOldFileWhole) {
  struct Case {
    Op op;
    int err;
    int number;
  };
  // Each step of a replacement fails in turn: opening, writing, syncing and renaming. Error 0
  // makes a short write, which counts as a full disk.
  const Case cases[] = {
      {Op::Open, EMFILE, 67}, {Op::Write, ENOSPC, 61}, {Op::Write, 0, 61},
      {Op::Sync, EIO, 57},    {Op::Rename, EACCES, 70},
  };
  for (const Case& c : cases) {
    dir.Write("MWORK/USERS.IDX", "old contents");
    platform::faults::Inject(c.op, c.err);
    EXPECT_EQ(FailureOf([&] { platform::ReplaceFile(path(), std::string(5000, 'n')); }), c.number)
        << static_cast<int>(c.op);
    platform::faults::ClearAll();
    EXPECT_EQ(dir.Read("MWORK/USERS.IDX"), "old contents") << static_cast<int>(c.op);
    EXPECT_EQ(EntriesInMwork(), 1u) << "a temporary file was left behind";
  }
  EXPECT_EQ(FailureOf([&] { platform::ReplaceFile(dir.str() + "/NODIR/USERS.IDX", "x"); }), 76);
}

}  // namespace
