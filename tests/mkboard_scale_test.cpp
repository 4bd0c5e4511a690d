// mkboard's options for boards of other sizes: the number of file areas and
// message conferences, and every one of them private with its access file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

// Runs the program through the shell and returns its exit status, or -1 when it did not exit
// normally. The directory stands in single quotes, so its path must not contain one; the options
// are left unquoted so that the shell splits them into words. Both output streams are discarded.
int RunMkboard(const fs::path& dir, const std::string& options) {
  std::string cmd = std::string("'") + MKBOARD_PATH + "' '" + dir.string() + "' " + options + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Low byte first. Each byte goes through unsigned char so that one of 0x80 or more is not
// sign-extended over the other: FF FF gives -1, 01 00 gives 1. Nothing checks the range, so
// callers assert the size first.
int16_t Int16At(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Reads up to the first NUL, or to the end of the bytes if there is none.
std::string NameAt(const std::string& bytes, size_t at) { return std::string(bytes.c_str() + at); }

TEST(MkboardScaleTest, AllPrivateGivesEachItsFlagAndAccessFile) {
  TempDir scratch;
  const fs::path board = scratch.path() / "big";
  ASSERT_EQ(RunMkboard(board, "--users 3 --file-areas 40 --msg-confs 2 --all-private"), 0);
  const fs::path mwork = board / "MWORK";

  const std::string areas = ReadFileBytes(mwork / "FAREA.DAT");
  ASSERT_EQ(areas.size(), 40u * 512);
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE(k);
    // Records count from 0 but areas from 1: area 40 starts at 39 * 512 = 19968, its flag at
    // 19972.
    EXPECT_EQ(Int16At(areas, (k - 1) * 512 + 4), 1);
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.USR", k);
    // Two bytes for each of the three users, 6 in all.
    EXPECT_EQ(fs::file_size(mwork / name), 3u * 2);
  }
  // The demo's own areas come first, plainly numbered ones after them.
  EXPECT_EQ(NameAt(areas, 6), "General Files");
  EXPECT_EQ(NameAt(areas, 31 * 512 + 6), "File Area 32");
  EXPECT_EQ(NameAt(areas, 39 * 512 + 6), "File Area 40");

  const std::string confs = ReadFileBytes(mwork / "MCONF.DAT");
  ASSERT_EQ(confs.size(), 2u * 100);
  EXPECT_EQ(Int16At(confs, 10), 1);
  // The second record's flag: 100 + 10.
  EXPECT_EQ(Int16At(confs, 110), 1);
  EXPECT_EQ(fs::file_size(mwork / "M0001.LMR"), 3u * 8);
  EXPECT_EQ(fs::file_size(mwork / "M0002.LMR"), 3u * 8);
  // One past each count, so no access file is made for a conference or area that does not exist.
  EXPECT_FALSE(fs::exists(mwork / "M0003.LMR"));
  EXPECT_FALSE(fs::exists(mwork / "F0041.USR"));
}

TEST(MkboardScaleTest, WithoutAllPrivateTheAddedOnesArePublic) {
  TempDir scratch;
  const fs::path board = scratch.path() / "wide";
  ASSERT_EQ(RunMkboard(board, "--users 2 --file-areas 33 --msg-confs 20"), 0);
  const fs::path mwork = board / "MWORK";
  const std::string areas = ReadFileBytes(mwork / "FAREA.DAT");
  ASSERT_EQ(areas.size(), 33u * 512);
  EXPECT_EQ(Int16At(areas, 1 * 512 + 4), 1);   // the demo's Sysop Files stays private
  EXPECT_EQ(Int16At(areas, 32 * 512 + 4), 0);  // File Area 33
  EXPECT_TRUE(fs::exists(mwork / "F0002.USR"));
  EXPECT_FALSE(fs::exists(mwork / "F0033.USR"));
  EXPECT_EQ(fs::file_size(mwork / "MCONF.DAT"), 20u * 100);
  // Conference 16 is among the twenty, so a missing access file means it is public.
  EXPECT_FALSE(fs::exists(mwork / "M0016.LMR"));

  // Fewer than the demo's own: its first ones only.
  const fs::path narrow = scratch.path() / "narrow";
  ASSERT_EQ(RunMkboard(narrow, "--users 2 --file-areas 2 --msg-confs 1"), 0);
  EXPECT_EQ(fs::file_size(narrow / "MWORK/FAREA.DAT"), 2u * 512);
  EXPECT_EQ(fs::file_size(narrow / "MWORK/MCONF.DAT"), 1u * 100);
  EXPECT_FALSE(fs::exists(narrow / "MWORK/F0006.USR"));
}

TEST(MkboardScaleTest, CountsOutsideOneTo9999AreRefused) {
  TempDir scratch;
  int n = 0;
  // The last case ends the command line where the value should be.
  for (const char* options : {"--file-areas 0", "--file-areas 10000", "--msg-confs -1", "--msg-confs 5x", "--file-areas"}) {
    SCOPED_TRACE(options);
    // A new directory for each case, so nothing an earlier run left can cause the refusal.
    const fs::path board = scratch.path() / ("bad" + std::to_string(++n));
    EXPECT_EQ(RunMkboard(board, options), 2);
    EXPECT_FALSE(fs::exists(board / "MWORK"));
  }
}

}  // namespace
