// DOS paths on the host: drive letters, separators, case, the 79-character cut.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_path.h"
#include "shared/file_presence.h"
#include "support/test_support.h"

namespace {

using platform::ResolveDosPath;
using testsupport::ScopedEnv;
using testsupport::TempDir;

// Every test gets its own empty directory to stand in for a drive; host() spells the path expected
// below it.
class DosPathTest : public ::testing::Test {
 protected:
  TempDir root;
  std::string host(const std::string& rel) const { return root.str() + "/" + rel; }
};

TEST_F(DosPathTest, DriveCaseAndSeparators) {
  root.Write("DUNVIK/MWORK/USERS.DAT", "u");
  root.Write("lower/mwork/users.dat", "l");
  root.Write("Mixed/Both/file.txt", "m");
  ScopedEnv drive("DOS_DRIVE_C", root.str());
  // The same directory with a slash at its end: the D: case below must not come out with a doubled
  // separator.
  ScopedEnv slashDrive("DOS_DRIVE_D", root.str() + "/");
  struct Case {
    const char* dos;
    std::string want;
  };
  // Each component is looked up without regard to case and takes the spelling found on disk. A
  // closing backslash after a directory is kept as a slash, but the bare drive gives the mapped
  // directory itself, with or without its backslash.
  const Case cases[] = {
      {"C:\\DUNVIK\\MWORK\\USERS.DAT", host("DUNVIK/MWORK/USERS.DAT")},
      {"c:\\dunvik\\mwork\\users.dat", host("DUNVIK/MWORK/USERS.DAT")},
      {"C:/DUNVIK\\MWORK/USERS.DAT", host("DUNVIK/MWORK/USERS.DAT")},
      {"C:\\\\DUNVIK\\\\MWORK\\USERS.DAT", host("DUNVIK/MWORK/USERS.DAT")},
      {"D:\\DUNVIK\\MWORK\\USERS.DAT", host("DUNVIK/MWORK/USERS.DAT")},
      {"C:\\LOWER\\MWORK\\USERS.DAT", host("lower/mwork/users.dat")},
      {"C:\\mIXED\\bOTH\\FILE.TXT", host("Mixed/Both/file.txt")},
      // Missing components are kept as written below the last one found.
      {"C:\\LOWER\\NEW\\Made.Txt", host("lower/NEW/Made.Txt")},
      {"C:\\DUNVIK\\MWORK\\", host("DUNVIK/MWORK/")},
      {"C:\\", root.str()},
      {"C:", root.str()},
  };
  for (const Case& c : cases) {
    auto got = ResolveDosPath(c.dos);
    ASSERT_TRUE(got.has_value()) << c.dos;
    EXPECT_EQ(*got, c.want) << c.dos;
  }
}

// The three names can only stand side by side where the file system tells case apart. An exact
// match wins; otherwise the first in byte order does, and capitals sort before small letters, so
// uSERS.DAT finds USERS.DAT rather than Users.dat or users.dat.
TEST_F(DosPathTest, AsWrittenFirstThenFirstInByteOrder) {
  root.Write("Users.dat", "1");
  root.Write("USERS.DAT", "2");
  root.Write("users.dat", "3");
  ScopedEnv drive("DOS_DRIVE_C", root.str());
  EXPECT_EQ(*ResolveDosPath("C:\\users.dat"), host("users.dat"));
  EXPECT_EQ(*ResolveDosPath("C:\\Users.dat"), host("Users.dat"));
  EXPECT_EQ(*ResolveDosPath("C:\\uSERS.DAT"), host("USERS.DAT"));
}

TEST_F(DosPathTest, UnmappedDriveNamesNothing) {
  ::unsetenv("DOS_DRIVE_Q");
  EXPECT_FALSE(ResolveDosPath("Q:\\DUNVIK").has_value());
  // A variable set to nothing counts as no mapping, the same as one not set. Taken as an empty
  // prefix, it would turn the DOS path into one from the host's root.
  ScopedEnv empty("DOS_DRIVE_Q", "");
  EXPECT_FALSE(ResolveDosPath("q:\\DUNVIK").has_value());
  EXPECT_FALSE(shared::FileExists("Q:\\DUNVIK\\USERS.DAT"));
  EXPECT_FALSE(shared::DirExists("Q:\\"));
}

// Which drive a path names without a mapping, for the lines that tell the
// sysop which variable to set.
TEST_F(DosPathTest, UnmappedDriveOfNamesTheLetterAndItsVariable) {
  ::unsetenv("DOS_DRIVE_Q");
  ScopedEnv empty("DOS_DRIVE_E", "");
  ScopedEnv mapped("DOS_DRIVE_C", root.str());
  struct Case {
    const char* path;
    // The letter in capitals, the variable's name, and whether that variable is set but empty (E)
    // rather than not set (Q).
    std::optional<platform::UnmappedDrive> want;
  };
  const Case cases[] = {
      {"Q:\\DUNVIK", platform::UnmappedDrive{'Q', "DOS_DRIVE_Q", false}},
      {"q:dunvik", platform::UnmappedDrive{'Q', "DOS_DRIVE_Q", false}},
      {"e:\\", platform::UnmappedDrive{'E', "DOS_DRIVE_E", true}},
      {"C:\\DUNVIK", std::nullopt},  // mapped, whether or not DUNVIK is there
      {"/srv/bbs/DUNVIK", std::nullopt},
      {"DUNVIK\\MWORK", std::nullopt},
      {"1:\\DUNVIK", std::nullopt},  // no drive letter
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::optional<platform::UnmappedDrive> got = platform::UnmappedDriveOf(c.path);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    // Nothing was expected and nothing came, so there are no fields to compare; reading them from
    // an empty optional would be undefined.
    if (!got) continue;
    EXPECT_EQ(got->letter, c.want->letter);
    EXPECT_EQ(got->variable, c.want->variable);
    EXPECT_EQ(got->empty, c.want->empty);
  }
}

// Without a drive letter the path is a host path, yet backslashes and case are treated as in a DOS
// path. A relative path gives a relative result, so it holds only while the current directory
// stays the same.
TEST_F(DosPathTest, HostPathsAbsoluteAndRelative) {
  root.Write("Board/MWORK/USERS.DAT", "x");
  EXPECT_EQ(*ResolveDosPath(root.str() + "\\BOARD\\mwork\\Users.Dat"), host("Board/MWORK/USERS.DAT"));
  testsupport::ChangeDir cd(root.path());
  EXPECT_EQ(*ResolveDosPath("board\\MWORK\\users.dat"), "Board/MWORK/USERS.DAT");
  EXPECT_EQ(*ResolveDosPath("MWORK"), "MWORK");
}

TEST(CutName, AtTheFirstNulAndAt79Characters) {
  struct Case {
    std::string name;
    std::string cut;
  };
  // The cut is at whichever comes first: 100 characters become 79, exactly 79 stay whole, and a
  // NUL after "AB" drops the rest.
  const Case cases[] = {
      {std::string(100, 'a'), std::string(79, 'a')},
      {std::string(79, 'b'), std::string(79, 'b')},
      {std::string("AB\0CD", 5), "AB"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CutName(c.name), c.cut) << c.name.size();
}

TEST(FileTests, ANameOf100CharactersIsTestedAsItsFirst79) {
  TempDir root;
  std::string prefix = root.str() + "/";
  // Keeps the subtraction below from wrapping round, and leaves at least ten F's, so that the name
  // one character shorter is still a file name inside the directory.
  ASSERT_LT(prefix.size(), 70u);
  std::string name79 = prefix + std::string(79 - prefix.size(), 'F');
  testsupport::WriteFileBytes(name79, "x");
  // 79 + 21 = 100 characters; the G's all lie past the cut, so the test meets the file made above.
  std::string name100 = name79 + std::string(21, 'G');
  EXPECT_TRUE(shared::FileExists(name100));
  EXPECT_FALSE(shared::DirExists(name100));
  // One character less is another name.
  EXPECT_FALSE(shared::FileExists(name79.substr(0, 78)));
}

TEST(FileTests, FilesDirectoriesAndMissingNames) {
  TempDir root;
  root.Write("DUNVIK/MWORK/USERS.DAT", "x");
  ScopedEnv drive("DOS_DRIVE_C", root.str());
  struct Case {
    std::string path;
    bool file;
    bool dir;
  };
  // No path is both a file and a directory. A closing backslash is fine after a directory but
  // makes a file's name match neither, and so does a name below a file. The empty path is neither,
  // not the current directory.
  const Case cases[] = {
      {"", false, false},
      {"C:\\DUNVIK\\MWORK\\USERS.DAT", true, false},
      {"c:/dunvik/mwork/users.dat", true, false},
      {"C:\\DUNVIK", false, true},
      {"C:\\DUNVIK\\", false, true},
      {"C:\\", false, true},
      {"C:\\DUNVIK\\MWORK\\USERS.DAT\\", false, false},
      {"C:\\DUNVIK\\MWORK\\NOFILE.DAT", false, false},
      {"C:\\NODIR\\USERS.DAT", false, false},
      {"C:\\DUNVIK\\MWORK\\USERS.DAT\\MORE", false, false},
      {root.str() + "/DUNVIK/MWORK/USERS.DAT", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shared::FileExists(c.path), c.file) << "'" << c.path << "'";
    EXPECT_EQ(shared::DirExists(c.path), c.dir) << "'" << c.path << "'";
  }
}

}  // namespace
