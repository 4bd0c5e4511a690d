// boardusers reindex: the index a rename keeps, rebuilt byte for byte from
// stale, unsorted, torn and missing indexes; the owner, group and mode of
// the old index kept; user files that get no index; a board in use.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "boardusers_board.h"
#include "shared/user_file.h"
#include "shared/user_index.h"

namespace {

using boardusers_test::Outcome;
using boardusers_test::RunCommand;
using boardusers_test::SmallBoard;
namespace f = shared::fields;
namespace fs = std::filesystem;

// Goes through the command's own entry point, so a test sees the exit status and both output
// streams. With no args given, the command gets an empty list, the one form it accepts.
Outcome Reindex(const SmallBoard& b, const boardusers::Args& args = {}) {
  return RunCommand(boardusers::RunReindex, b.board, args);
}

// Renames record as the editor does: the index's entry first, then the
// record's name.
void Rename(const SmallBoard& b, int16_t record, std::string name) {
  shared::UpdateIndexEntry(b.dir.str() + "/MWORK", name, record, 5);
  shared::UserFile users(b.usersPath());
  shared::UserRecord rec;
  // The whole record is read before the name is stored, so writing it back leaves the other fields
  // as they were. The name goes in exactly as given, with no name-casing here.
  users.ReadRecord(record, rec);
  rec.StoreText(f::Name, name);
  users.WriteRecord(record, rec);
}

TEST(BoardusersReindex, KeepsAConsistentBoardsIndexByteForByte) {
  SmallBoard b;
  const std::string built = b.Index();
  Outcome o = Reindex(b);
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_EQ(o.out, b.indexPath() + ": 5 entries written\n");
  EXPECT_EQ(b.Index(), built);

  // Two renames in a row move two of the five entries one at a time; the rebuild must arrive at
  // the same bytes from the names alone.
  Rename(b, 3, "bob raymond-ray");
  Rename(b, 1, "the sysop");
  const std::string renamed = b.Index();
  // Without this, a rename that left the index alone would let the last comparison pass and prove
  // nothing.
  ASSERT_NE(renamed, built);
  EXPECT_EQ(Reindex(b).status, boardusers::kExitOk);
  EXPECT_EQ(b.Index(), renamed);
}

TEST(BoardusersReindex, RebuildsWhatTheRenameWouldHaveKept) {
  struct Case {
    const char* what;
    std::function<void(SmallBoard&)> spoil;
  };
  // Each spoil gets a board already renamed and damages only its index. An entry takes 6 bytes, so
  // the torn index keeps 28 of 30: four whole entries and the first 4 bytes of the fifth.
  const Case cases[] = {
      {"stale: a name changed without the index",
       [](SmallBoard& b) {
         std::string before = b.Index();
         Rename(b, 2, "ann other");
         b.SetIndex(before);
       }},
      {"unsorted", [](SmallBoard& b) {
         auto e = shared::DecodeIndex(b.Index());
         std::reverse(e.begin(), e.end());
         b.SetIndex(shared::EncodeIndex(e));
       }},
      {"torn", [](SmallBoard& b) { b.SetIndex(b.Index().substr(0, 4 * 6 + 4)); }},
      {"missing", [](SmallBoard& b) { fs::remove(b.dir.path() / boardbuilder::kIndexFile); }},
      {"empty", [](SmallBoard& b) { b.SetIndex(""); }},
      {"repeated and foreign entries", [](SmallBoard& b) {
         // Eight entries go in and five must come out: one record is listed twice, and the numbers
         // 77 and -3 lie outside records 1 to 5.
         auto e = shared::DecodeIndex(b.Index());
         e.push_back(e.front());
         e.push_back({12345, 77});
         e.push_back({0, -3});
         b.SetIndex(shared::EncodeIndex(e));
       }},
  };
  // What the editor's rename keeps for the same board.
  SmallBoard kept;
  // This board is never reindexed, so its index is an independent yardstick for the rebuilt ones.
  Rename(kept, 2, "ann other");
  for (const Case& c : cases) {
    SmallBoard b;
    Rename(b, 2, "ann other");
    c.spoil(b);
    Outcome o = Reindex(b);
    EXPECT_EQ(o.status, boardusers::kExitOk) << c.what << ": " << o.err;
    EXPECT_EQ(b.Index(), kept.Index()) << c.what;
    // The check command judges the index against the user file by itself, a second opinion besides
    // the byte comparison.
    Outcome check = RunCommand(boardusers::RunCheck, b.board);
    EXPECT_EQ(check.status, boardusers::kExitOk) << c.what << ": " << check.out;
  }
}

TEST(BoardusersReindex, KeysANameInTheBoardsNameCase) {
  // A name another program stored in its own case is found under the key
  // of the name-cased name, as the board looks it up.
  SmallBoard b;
  const std::string built = b.Index();
  std::string users = b.Users();
  // Records are 256 bytes, so 3 * 256 is the start of record 4, where its name lies. The new text
  // has the same 10 characters as "John Smith" in another case, so no later byte moves.
  users.replace(3 * 256, 10, "jOHN SMITH");
  b.SetUsers(users);
  ASSERT_EQ(Reindex(b).status, boardusers::kExitOk);
  EXPECT_EQ(b.Index(), built);
}

TEST(BoardusersReindex, MatchesTheDemoBoardsIndex) {
  testsupport::TempDir dir;
  const fs::path root = dir.path() / "board";
  // The single quotes keep a blank in either path from splitting the shell's words.
  std::string cmd = std::string("'") + MKBOARD_PATH + "' '" + root.string() + "' --users 700 >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Read before the reindex, which writes to this same file.
  const std::string built = testsupport::ReadFileBytes(root / "MWORK" / "USERS.IDX");
  boardusers::Board board{root.string() + "/MWORK/USERS.DAT", root.string()};
  Outcome o = RunCommand(boardusers::RunReindex, board);
  EXPECT_EQ(o.status, boardusers::kExitOk) << o.err;
  EXPECT_EQ(testsupport::ReadFileBytes(root / "MWORK" / "USERS.IDX"), built);
}

TEST(BoardusersReindex, KeepsTheOldIndexsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files to another account needs root";
  SmallBoard b;
  const fs::path idx = b.dir.path() / boardbuilder::kIndexFile;
  b.SetIndex(b.Index().substr(0, 12));  // torn: a rewrite is due
  // Owner and group get different numbers, so a mix-up of the two would show.
  ASSERT_EQ(::chown(idx.c_str(), 4001, 4321), 0);
  ASSERT_EQ(::chmod(idx.c_str(), 0640), 0);
  ASSERT_EQ(Reindex(b).status, boardusers::kExitOk);
  struct stat st {};
  ASSERT_EQ(::stat(idx.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4001u);
  EXPECT_EQ(st.st_gid, 4321u);
  // The mask drops the file type bits that stat puts in the same word.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Proves that the rewrite took place: the torn file had 12 bytes, a full one has 30. An
  // untouched file would pass the three checks above.
  EXPECT_EQ(b.Index().size(), 5u * 6);
}

TEST(BoardusersReindex, NoIndexForAFileTheBoardWouldNotTake) {
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> change;  // the user file's bytes
    std::string message;                                   // after the user file's path
  };
  const std::string left = "; the index is left as it is\n";
  // The offsets behind the messages: 4 * 256 is the first byte of record 5, the last one. Five
  // records are 1280 bytes; less 100 that leaves 1180, which is four records and 156 bytes over.
  const Case cases[] = {
      {"empty", [](const std::string&) { return std::string(); },
       ": holds no record (0 bytes): the editor will not start on this file" + left},
      {"a program", [](std::string u) { return u.replace(0, 2, "MZ"); },
       ": record 1: begins with \"MZ\": this is a program, not a user file" + left},
      {"last name blank", [](std::string u) { return u.replace(4 * 256, 1, " "); },
       ": record 5: the name begins with byte 32, outside \"A\" to \"z\": the editor will not start on this file" +
           left},
      {"torn", [](const std::string& u) { return u.substr(0, u.size() - 100); },
       ": record 5: torn: 156 bytes of a record at the end: the editor will not start on this file" + left},
  };
  for (const Case& c : cases) {
    SmallBoard b;
    // An index cut to 20 bytes, three entries and 2 bytes, differs from any full rebuild, so a
    // write that should not happen would be noticed.
    b.SetIndex(b.Index().substr(0, 20));
    const std::string index = b.Index();
    b.SetUsers(c.change(b.Users()));
    Outcome o = Reindex(b);
    EXPECT_EQ(o.status, boardusers::kExitBoardFault) << c.what;
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() + c.message) << c.what;
    EXPECT_EQ(o.out, "") << c.what;
    EXPECT_EQ(b.Index(), index) << c.what;
  }
}

TEST(BoardusersReindex, BoardInUseAndRefusedArguments) {
  SmallBoard b;
  // An empty index is one that reindex would fill, so finding it still empty shows that neither
  // refusal wrote anything.
  b.SetIndex("");
  {
    // Even a reader keeps it out: a rename could follow what it reads.
    shared::UserFile reader(b.usersPath(), platform::FileAccess::ReadOnly);
    // The case means something only if the lock is really held. The reader lives in its own block
    // and is gone before the argument case below.
    ASSERT_EQ(reader.TryLock(), platform::LockOutcome::Locked);
    Outcome o = Reindex(b);
    EXPECT_EQ(o.status, boardusers::kExitBoardFault);
    EXPECT_EQ(o.err, "boardusers: " + b.usersPath() +
                         ": the board is in use by another program (the editor, the fixer or boardusers); try again "
                         "when it has finished\n");
    EXPECT_EQ(b.Index(), "");
  }
  // Nothing holds the board now, so the argument alone causes the refusal, with a status of its
  // own rather than the board fault above.
  Outcome o = Reindex(b, {"now"});
  EXPECT_EQ(o.status, boardusers::kExitRefused);
  EXPECT_EQ(o.err, "boardusers reindex: takes no arguments, not \"now\"\n");
  EXPECT_EQ(b.Index(), "");
}

}  // namespace
