// Which board a command works on, and the user file held for it: found from
// --board or CORBIEL.CFG, locked against the other programs, and every
// fault of it a message naming the file with status 1.
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "admin/board.h"
#include "platform/fault_injection.h"
#include "shared/user_file.h"
#include "support/board_fixture.h"
#include "support/boardusers_run.h"

namespace {

using namespace testsupport;
using boardusers::FindBoard;
using boardusers::RunCheck;
using boardusers::RunExport;
using boardusers::RunList;
using boardusers::RunReindex;
using boardusers::RunShow;

// One error stream serves all three FindBoard calls, so the empty text expected at the end covers
// the two given directories as well as the settings file.
TEST(BoardusersBoardTest, TheBoardIsBoardDirOrTheSettingsFiles) {
  Board board({MakeUser("Ann Lee")});
  std::ostringstream err;
  // The test makes neither this directory nor /srv/bbs, so FindBoard has to build the names from
  // the text alone, without opening the user file.
  auto given = FindBoard(std::string("C:\\DUNVIK"), err);
  ASSERT_TRUE(given);
  EXPECT_EQ(given->userFile, "C:\\DUNVIK\\MWORK\\USERS.DAT");
  // A trailing slash is not doubled: "/srv/bbs/" gives "/srv/bbs/MWORK/USERS.DAT".
  EXPECT_EQ(FindBoard(std::string("/srv/bbs/"), err)->userFile, "/srv/bbs/MWORK/USERS.DAT");

  board.dir.Write("CORBIEL.CFG", "C:\\DUNVIK\\MWORK\\USERS.DAT\r\nC:\\DUNVIK\r\n");
  // With no directory given, FindBoard looks for CORBIEL.CFG in the current directory, so the test
  // must move there first.
  ChangeDir here(board.dir.path());
  auto configured = FindBoard(std::nullopt, err);
  ASSERT_TRUE(configured);
  EXPECT_EQ(configured->userFile, "C:\\DUNVIK\\MWORK\\USERS.DAT");
  EXPECT_EQ(configured->mainDir, "C:\\DUNVIK");
  EXPECT_EQ(err.str(), "");

  // The DOS path with its drive mapped, in whatever case the files have.
  ScopedEnv drive("DOS_DRIVE_C", board.dir.str() + "/..");
  // The mapped drive ends at the parent of the temporary directory, so C:\DUNVIK is found only if
  // the board's directory takes the name DUNVIK there.
  std::filesystem::rename(board.dir.path(), board.dir.path().parent_path() / "DUNVIK");
  // The drive's value is this directory plus "/..", which a POSIX system follows only while the
  // directory exists, so the mapping needs it back as well.
  std::filesystem::create_directory(board.dir.path());  // so that the fixture's removal finds its directory
  // The configured board was found before the drive variable was set, so its DOS path has to be
  // mapped when the command opens the file, not when the board is found.
  CommandRun run = RunCommand(RunList, *configured, {"--format", "csv", "--fields", "name"});
  // Removed before the results are judged: the name DUNVIK is fixed, and a full directory left
  // behind would make the rename of a later run fail.
  std::filesystem::remove_all(board.dir.path().parent_path() / "DUNVIK");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "name\r\nAnn Lee\r\n");
}

TEST(BoardusersBoardTest, HostPathsGetSlashesDosOnesKeepTheirs) {
  struct Case {
    std::string dir;
    std::string userFile, indexFile;
  };
  // A drive letter and colon mark a DOS path: it keeps its own separators and gets backslashes for
  // the parts added. Other paths have each backslash turned into a slash. "c:dunvik/" shows both
  // halves of the rule: its closing slash stays and serves as the separator, and only the part
  // after it is joined with a backslash.
  const Case cases[] = {
      {"b", "b/MWORK/USERS.DAT", "b/MWORK/USERS.IDX"},
      {"boards\\dunvik\\", "boards/dunvik/MWORK/USERS.DAT", "boards/dunvik/MWORK/USERS.IDX"},
      {"./b/", "./b/MWORK/USERS.DAT", "./b/MWORK/USERS.IDX"},
      {"/srv/bbs", "/srv/bbs/MWORK/USERS.DAT", "/srv/bbs/MWORK/USERS.IDX"},
      {"C:\\DUNVIK", "C:\\DUNVIK\\MWORK\\USERS.DAT", "C:\\DUNVIK\\MWORK\\USERS.IDX"},
      {"c:dunvik/", "c:dunvik/MWORK\\USERS.DAT", "c:dunvik/MWORK\\USERS.IDX"},
  };
  for (const auto& c : cases) {
    std::ostringstream err;
    auto board = FindBoard(c.dir, err);
    ASSERT_TRUE(board) << c.dir;
    EXPECT_EQ(board->userFile, c.userFile);
    // This IndexFile gives the path of a board's index; the board builder's function of the same
    // name gives the bytes of one.
    EXPECT_EQ(boardusers::IndexFile(*board), c.indexFile);
  }
  // CORBIEL.CFG's entries are spelt by the same rule.
  TempDir here;
  // The entries stand one to a line, first the user file and then the main directory; both are
  // relative here and carry no drive letter.
  here.Write("CORBIEL.CFG", "board\\MWORK\\USERS.DAT\r\nboard\r\n");
  ChangeDir in(here.path());
  std::ostringstream err;
  auto configured = FindBoard(std::nullopt, err);
  ASSERT_TRUE(configured) << err.str();
  EXPECT_EQ(configured->userFile, "board/MWORK/USERS.DAT");
  EXPECT_EQ(boardusers::IndexFile(*configured), "board/MWORK/USERS.IDX");
}

// The program run beside the board, naming it by a relative path: its
// messages and results name the files as the shell would.
TEST(BoardusersBoardTest, ARelativeBoardDirIsNamedAsInTheShell) {
  Board board({MakeUser("Ann Lee")});
  const std::string parent = board.dir.path().parent_path().string();
  const std::string rel = board.dir.path().filename().string();
  // The quotes keep the shell from splitting or changing the directory's name.
  CommandRun done = RunProgram(parent, "--board '" + rel + "' reindex");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.out, rel + "/MWORK/USERS.IDX: 1 entries written\n");
  // Inside single quotes the shell passes the backslash on as it is, so the slash in the expected
  // message comes from the program itself.
  CommandRun missing = RunProgram(parent, "--board '" + rel + "\\nothing' list");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "boardusers: " + rel + "/nothing/MWORK/USERS.DAT: File not found\n");
}

TEST(BoardusersBoardTest, NoSettingsFileSaysHowToNameTheBoard) {
  TempDir empty;
  ChangeDir here(empty.path());
  std::ostringstream err;
  EXPECT_FALSE(FindBoard(std::nullopt, err));
  EXPECT_EQ(err.str(), "boardusers: CORBIEL.CFG: File not found; name the board with --board DIR\n");

  // One entry only: the user file is named but the main directory is missing, and FindBoard must
  // refuse the half-filled settings instead of returning a board with an empty part.
  empty.Write("CORBIEL.CFG", "C:\\ONLY\\USERS.DAT\r\n");
  std::ostringstream short_err;
  EXPECT_FALSE(FindBoard(std::nullopt, short_err));
  EXPECT_NE(short_err.str().find("CORBIEL.CFG: names no user file and main directory"), std::string::npos);
}

TEST(BoardusersBoardTest, ABoardInUseIsRefusedNamingTheFile) {
  Board board({MakeUser("Ann Lee")});
  // The holder and the commands run in one process here, so the refusal depends on locks that
  // belong to each open file; a lock owned by the whole process would let the commands through.
  shared::UserFile editor(board.userFile());  // as the editor holds it, for writing
  ASSERT_EQ(editor.TryLock(), platform::LockOutcome::Locked);
  for (auto command : {RunList, RunExport}) {
    CommandRun run = RunCommand(command, board);
    EXPECT_EQ(run.status, 1);
    // The lock comes before any output: a refused command must not leave a heading or an opening
    // bracket behind.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "boardusers: " + board.userFile() +
                           ": the board is in use by another program (the editor, the fixer or boardusers); try again "
                           "when it has finished\n");
  }
  EXPECT_EQ(RunCommand(RunShow, board, {"1"}).status, 1);
  // Closing the file gives up its lock. The same command then succeeds, which shows that the lock
  // alone caused the refusal.
  editor.Close();
  EXPECT_EQ(RunCommand(RunShow, board, {"1"}).status, 0);
}

TEST(BoardusersBoardTest, ReadersShareTheBoardWithOtherReaders) {
  Board board({MakeUser("Ann Lee")});
  // Read-only access matters here: a lock taken through a file opened for writing would keep the
  // command out, as in the test before.
  shared::UserFile reader(board.userFile(), platform::FileAccess::ReadOnly);
  ASSERT_EQ(reader.TryLock(), platform::LockOutcome::Locked);
  EXPECT_EQ(RunCommand(RunList, board).status, 0);
}

TEST(BoardusersBoardTest, AnUnreadableUserFileIsAFaultNamingIt) {
  Board board({MakeUser("Ann Lee")});
  std::string before = board.usersBytes();
  boardusers::Board missing{board.mainDir() + "/MWORK/GONE.DAT", board.mainDir()};
  CommandRun run = RunCommand(RunList, missing);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "boardusers: " + missing.userFile + ": File not found\n");

  // A directory in place of the file fails with a text that may differ between systems, so only
  // the start of the message, up to the file's name, is compared.
  boardusers::Board directory{board.mainDir() + "/MWORK", board.mainDir()};
  CommandRun dir = RunCommand(RunExport, directory);
  EXPECT_EQ(dir.status, 1);
  EXPECT_EQ(dir.err.find("boardusers: " + directory.userFile + ": "), 0u) << dir.err;
  EXPECT_EQ(board.usersBytes(), before);
}

}  // namespace

namespace {

TEST(BoardusersBoardTest, ATornLastRecordIsCountedAsByTheBoard) {
  struct Case {
    size_t tail;
    std::string records;  // as listed
    std::string said;
  };
  // Both torn tails hold the whole of "Bob" and its NUL, so the choice between leaving the record
  // out and filling it up goes by the length of the tail, not by whether a name can be read.
  const Case cases[] = {
      {0, "name\r\nAnn Lee\r\n", ""},
      {100, "name\r\nAnn Lee\r\n", ": record 2: only 100 of its 256 bytes are in the file; it is left out, as the board leaves it out\n"},
      {200, "name\r\nAnn Lee\r\nBob\r\n", ": record 2: only 200 of its 256 bytes are in the file; the rest are read as zeros\n"},
  };
  for (const auto& c : cases) {
    Board board({MakeUser("Ann Lee")});
    // One whole record, then "Bob", a NUL and blanks up to the tail's length: 4 + 96 bytes for
    // 100. The length given with the literal keeps its NUL. The test for more than 4 stops the
    // unsigned subtraction from wrapping at tail 0, where substr cuts the four name bytes off
    // again.
    std::string torn = board.usersBytes() + std::string("Bob\0", 4) + std::string(c.tail > 4 ? c.tail - 4 : 0, ' ');
    board.dir.Write("MWORK/USERS.DAT", torn.substr(0, 256 + c.tail));
    CommandRun run = RunCommand(RunList, board, {"--format", "csv", "--fields", "name"});
    // A torn tail is only remarked on: the command still ends with status 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.records) << c.tail;
    EXPECT_EQ(run.err, c.said.empty() ? "" : "boardusers: " + board.userFile() + c.said) << c.tail;
  }
}

}  // namespace

namespace {

// A read that fails part of the way through the users: what was written
// before it stands as whole rows, the fault is named, the status is 1,
// and the index is left as it was.
TEST(BoardusersBoardTest, AFailedReadEndsTheCommandAtAWholeRow) {
  constexpr int kUsers = 700;
  // Bounds the batch size to 350 up to 699 records, so the users fill one batch and part of a
  // second. Outside these bounds the counts of reads below would make the fault fall elsewhere or
  // not at all.
  static_assert(kUsers > shared::kRecordBatch && kUsers <= 2 * shared::kRecordBatch, "two batches of records");
  std::vector<shared::UserRecord> users;
  for (int r = 1; r <= kUsers; ++r) users.push_back(MakeUser("User " + std::to_string(r), r % 9 == 0 ? 0 : 5));
  Board board(users);
  const std::string index = "an old index";
  board.dir.Write(boardbuilder::kIndexFile, index);
  struct Case {
    const char* what;
    CommandFn command;
    std::vector<std::string> args;
    // The reads that succeed: the file's tests, the table's pass for its
    // widths, then a first batch of records.
    int readsBefore;
    // In JSON the last byte must be a closing brace, so the separator between two users has to be
    // written with the later one, after its read has succeeded.
    char rowEnd;
    std::string said;
  };
  const std::string usersFile = "boardusers: " + board.userFile() + ": ";
  const Case cases[] = {
      {"list", RunList, {}, 3, '\n', usersFile + "Device I/O error\n"},
      {"list as CSV", RunList, {"--format", "csv"}, 1, '\n', usersFile + "Device I/O error\n"},
      {"list as JSON", RunList, {"--format", "json"}, 1, '}', usersFile + "Device I/O error\n"},
      {"export", RunExport, {}, 1, '}', usersFile + "Device I/O error\n"},
      {"export as CSV", RunExport, {"--format", "csv"}, 1, '\n', usersFile + "Device I/O error\n"},
      {"check", RunCheck, {}, 3, '\n', usersFile + "check stopped: Device I/O error (run-time error 57)\n"},
  };
  for (const auto& c : cases) {
    // The undisturbed run comes first, while no fault is set, to give the full text that the cut
    // one is measured against.
    const CommandRun whole = RunCommand(c.command, board, c.args);
    platform::faults::Inject(platform::faults::Op::Read, EIO, c.readsBefore);
    const CommandRun cut = RunCommand(c.command, board, c.args);
    // Cleared before the checks, since a failed ASSERT leaves the test at once and the fault would
    // otherwise reach later reads.
    platform::faults::ClearAll();
    EXPECT_EQ(cut.status, 1) << c.what;
    EXPECT_EQ(cut.err, c.said) << c.what;
    // Empty output would count as a beginning of any text and prove nothing. For check, which
    // prints findings only, this needs users with findings in the first batch.
    ASSERT_FALSE(cut.out.empty()) << c.what;
    EXPECT_LT(cut.out.size(), whole.out.size()) << c.what;
    EXPECT_TRUE(whole.out.starts_with(cut.out)) << c.what;
    EXPECT_EQ(cut.out.back(), c.rowEnd) << c.what;
  }

  platform::faults::Inject(platform::faults::Op::Read, EIO, 3);
  const CommandRun reindex = RunCommand(RunReindex, board);
  platform::faults::ClearAll();
  EXPECT_EQ(reindex.status, 1);
  EXPECT_EQ(reindex.out, "");
  EXPECT_EQ(reindex.err, usersFile + "reindex stopped: Device I/O error (run-time error 57)\n");
  // The old index must survive byte for byte, so reindex may not touch it until the user file has
  // been read to its end.
  EXPECT_EQ(board.dir.Read(boardbuilder::kIndexFile), index);
}

}  // namespace
