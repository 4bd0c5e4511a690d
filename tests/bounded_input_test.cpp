// Inputs that would make a program read or hold without end: a line longer
// than the console language's longest string, a file far longer than the
// lines that are read of it, an index of more entries than any board has.
// Each ends with its run-time error or is read only as far as it is used.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/line_file.h"
#include "shared/number_format.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/board_tree.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::HasText;
using testsupport::MakeUser;

constexpr size_t kLongest = 32767;

// Bytes this process has read through read calls so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// The lines read, or the run-time error as "error N".
std::vector<std::string> LinesOrError(const std::string& path, size_t maxLines = 15) {
  try {
    return platform::ReadLines(path, maxLines);
  } catch (const platform::RunTimeError& e) {
    return {"error " + std::to_string(e.number())};
  }
}

TEST(LongLines, ALinePast32767BytesIsOutOfStringSpace) {
  const std::string most(kLongest, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"the longest line, unended", most, {most}},
      {"the longest line and CR LF", most + "\r\nnext\r\n", {most, "next"}},
      {"the longest line and LF", most + "\nnext", {most, "next"}},
      {"the longest line and a CR at the end of the file", most + "\r", {most}},
      {"one byte more", most + "x", {"error 14"}},
      {"one byte more after a short line", "short\r\n" + most + "x\r\n", {"error 14"}},
      // A CR that no LF follows belongs to the line.
      {"the longest line, a lone CR and more", most + "\rx", {"error 14"}},
      // A line that is never read cannot overflow.
      {"a long line after the lines that are read", std::string(15, '\n') + most + most, std::vector<std::string>(15)},
      {"a long line after Ctrl+Z", "a\x1A" + most + most, {"a"}},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("LINES.TXT", c.bytes);
    EXPECT_EQ(LinesOrError(dir.str() + "/LINES.TXT"), c.lines);
  }
}

TEST(LongLines, OnlyWhatIsUsedIsEverRead) {
  testsupport::TempDir dir;
  const fs::path one = dir.path() / "ONELINE.TXT";
  const fs::path many = dir.path() / "MANY.TXT";
  // 256 MiB each, without a line end; made sparse, so they cost no disk.
  const off_t size = off_t{256} << 20;
  testsupport::WriteFileBytes(one, "");
  testsupport::WriteFileBytes(many, std::string(15, '\n'));
  ASSERT_EQ(truncate(one.c_str(), size), 0);
  ASSERT_EQ(truncate(many.c_str(), size), 0);
  ASSERT_GE(BytesRead(), 0) << "no read count for this process";

  long long before = BytesRead();
  EXPECT_EQ(LinesOrError(one.string()), std::vector<std::string>{"error 14"});
  EXPECT_LT(BytesRead() - before, 1 << 20) << "the endless line was read on";

  before = BytesRead();
  EXPECT_EQ(LinesOrError(many.string()), std::vector<std::string>(15));
  EXPECT_LT(BytesRead() - before, 1 << 20) << "the file was read past its fifteenth line";
}

::testing::AssertionResult ShowsUnexpectedError(const platform::Screen& s, int number, const std::string& message) {
  if (auto r = HasText(s, 2, 1, "UNEXPECTED ERROR!! Please report the following information to the author:", 15); !r)
    return r;
  if (auto r = HasText(s, 3, 1, "Error Number " + shared::ConsoleNumber(number), 9); !r) return r;
  return HasText(s, 4, 16, message, 2);
}

struct BigInputCase {
  const char* what;
  std::function<void(testsupport::Board&)> make;
  const char* keys;
  int number;
  const char* message;
};

TEST(BigInputs, TheEditorEndsOnTheErrorAndWritesNothing) {
  const std::string tooLong(kLongest + 1, 'x');
  const std::vector<BigInputCase> cases = {
      {"a settings line of 32,768 bytes",
       [&](testsupport::Board& b) { b.dir.Write("CORBIEL.CFG", b.userFile() + "\r\n" + tooLong + "\r\n"); }, "", 14,
       "Out of string space"},
      {"a protocol menu line of 32,768 bytes",
       [&](testsupport::Board& b) { b.dir.Write("NWORK/EXTPROT.MNU", "Z Zed,\r\n" + tooLong + "\r\n"); }, "", 14,
       "Out of string space"},
      // Record numbers are 16-bit: a longer index belongs to no board, and
      // the rename stops before it writes anything.
      {"an index of 32,768 entries",
       [](testsupport::Board& b) { b.dir.Write("MWORK/USERS.IDX", std::string(6 * 32768, '\0')); },
       "Nmary jones\r", 6, "Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::Board board({MakeUser("Ann Archer"), MakeUser("Bob Baker")});
    board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    c.make(board);
    testsupport::Tree before = testsupport::TakeTree(board.dir.path());
    testsupport::EditorRun run(board.dir.path(), c.keys);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ShowsUnexpectedError(run.screen(), c.number, c.message));
    EXPECT_EQ(testsupport::TakeTree(board.dir.path()), before);
  }
}

TEST(BigInputs, AnIndexOfAsManyEntriesAsRecordsIsRenamedIn) {
  testsupport::Board board({MakeUser("Ann Archer"), MakeUser("Bob Baker")});
  board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
  std::string index;
  for (int r = 1; r <= 32767; ++r) index += std::string("\0\0\0\0", 4) + static_cast<char>(r & 0xFF) + static_cast<char>(r >> 8);
  board.dir.Write("MWORK/USERS.IDX", index);
  testsupport::EditorRun run(board.dir.path(), "Nmary jones\r");
  EXPECT_EQ(run.status, 0);
  std::string after = board.dir.Read("MWORK/USERS.IDX");
  EXPECT_EQ(after.size(), index.size());
  EXPECT_NE(after, index) << "record 1's entry takes the new name's key";
}

}  // namespace
