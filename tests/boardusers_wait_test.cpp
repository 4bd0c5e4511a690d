// boardusers --wait: a command started while another program holds the
// board waits for it up to the seconds given, then goes on; a board still
// in use when they are up is refused as without --wait.
#include <gtest/gtest.h>

#include <string>

#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"
#include "support/held_lock.h"

namespace {

using namespace testsupport;

const std::string kInUse =
    ": the board is in use by another program (the editor, the fixer or boardusers); try again when it has "
    "finished\n";

struct Command {
  std::string args;
  std::string out;  // what it writes when it runs, after the board's directory
};

// One command changes a record, one rebuilds the index and one only reads, so the tests show that
// reading waits for the board too. An empty out marks the list, whose output does not begin with
// the board's directory.
std::vector<Command> Commands() {
  return {{"set 1 security_level=7", "/MWORK/USERS.DAT: record 1: security_level = 7\n"},
          {"reindex", "/MWORK/USERS.IDX: 1 entries written\n"},
          {"list --fields name --format csv", ""}};
}

TEST(BoardusersWait, ABoardLetGoDuringTheWaitIsWorkedOn) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.args);
    Board board({MakeUser("Ann Lee")});
    HeldLock editor(board.userFile(), 0.3);
    // If the lock were not held, the command would run at once and the times below would say
    // nothing about waiting.
    ASSERT_TRUE(editor.held());
    Stopwatch watch;
    CommandRun run = RunProgram(board.dir.str(), "--wait 2 " + c.args);
    EXPECT_GE(watch.Seconds(), 0.3);
    EXPECT_LT(watch.Seconds(), 1.8) << "went on at the release, not at the end of the wait";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out.empty() ? "name\r\nAnn Lee\r\n" : board.dir.str() + c.out);
  }
}

TEST(BoardusersWait, ABoardHeldPastTheWaitIsRefusedAsWithoutIt) {
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.args);
    Board board({MakeUser("Ann Lee")});
    // Taken before the lock and compared after all three runs, so a refused command must leave the
    // board's files as they were.
    Files before = Snapshot(board.dir.path());
    HeldLock editor(board.userFile(), -1);
    ASSERT_TRUE(editor.held());
    // The default, a wait of zero and a fraction of a second written with "=". Only the last has a
    // least time to check; the common limit of 1.4 seconds leaves it one second for the program's
    // own work.
    for (std::string wait : {"", "--wait 0 ", "--wait=0.4 "}) {
      Stopwatch watch;
      CommandRun run = RunProgram(board.dir.str(), wait + c.args);
      if (wait == "--wait=0.4 ") {
        EXPECT_GE(watch.Seconds(), 0.4);
      }
      EXPECT_LT(watch.Seconds(), 1.4) << wait;
      // A board in use ends with status 1, a bad command line with 2.
      EXPECT_EQ(run.status, 1) << wait;
      EXPECT_EQ(run.out, "") << wait;
      EXPECT_EQ(run.err, "boardusers: " + board.userFile() + kInUse) << wait;
    }
    EXPECT_EQ(Snapshot(board.dir.path()), before);
  }
}

TEST(BoardusersWait, BadSecondsAreRefusedBeforeAnyBoardLookup) {
  TempDir nowhere;  // no board at all: the command line is judged first
  const std::string takes =
      "boardusers: --wait takes the seconds to wait for a board in use, from 0 to 86400";
  const std::string tryHelp = "\nTry 'boardusers --help'.\n";
  struct Case {
    std::string args;
    std::string said;
  };
  // The option is tried before the command and after it, and -1 and 86401 lie just past the two
  // ends of the range. An empty value after "=" is quoted as "", but a --wait with nothing behind
  // it has no value to quote, so its message stops at the range.
  const Case cases[] = {
      {"--wait soon set 1 deleted=y", takes + ", not \"soon\"" + tryHelp},
      {"set 1 deleted=y --wait=-1", takes + ", not \"-1\"" + tryHelp},
      {"reindex --wait 86401", takes + ", not \"86401\"" + tryHelp},
      {"reindex --wait=", takes + ", not \"\"" + tryHelp},
      {"reindex --wait", takes + tryHelp},
  };
  for (const auto& c : cases) {
    CommandRun run = RunProgram(nowhere.str(), c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(run.err, c.said) << c.args;
  }
}

}  // namespace
