// The program as a script calls it: its command line, --help, --version,
// and the statuses a script tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"

namespace {

using namespace testsupport;

TEST(BoardusersProgramTest, HelpAndVersionAnswerWithoutABoard) {
  // An empty directory has no settings file to name a board, so these two options must be answered
  // before the program looks for one.
  TempDir empty;
  CommandRun help = RunProgram(empty.str(), "--help");
  EXPECT_EQ(help.status, 0);
  // Position 0 means the help begins with this line; the text after it is free to change.
  EXPECT_EQ(help.out.find("Usage: boardusers [--board DIR] COMMAND [ARGS]\n"), 0u);
  CommandRun version = RunProgram(empty.str(), "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "boardusers 1.0.0\n");
}

TEST(BoardusersProgramTest, RefusedCommandLinesExitTwoAndTouchNothing) {
  Board board({MakeUser("Ann Lee")});
  Files before = Snapshot(board.dir.path());
  struct Case {
    std::string args;
    std::string said;
  };
  // The program runs in the board's own directory, so a refusal here cannot come from a board that
  // was not found. The negative level is refused later than the others, with the user file and
  // record already named, and still exits with 2.
  const Case cases[] = {
      {"", "boardusers: no command given\nTry 'boardusers --help'.\n"},
      {"--board", "boardusers: --board needs the board's main directory\n"},
      {"--board= list", "boardusers: --board needs the board's main directory\n"},
      {"--colour list", "boardusers: unknown option --colour\n"},
      {"rename 1 Bob", "boardusers: no command rename\n"},
      {"set 1 protocol=66", "boardusers: set: protocol cannot be set: the editor does not change it\n"},
      {"set 1 security_level=-1", "boardusers: " + board.userFile() + ": record 1: security_level=-1: "
                                  "A security level is NOT negative!\n"},
      {"list --format yaml", "boardusers: list: no format yaml (table, csv, json)\n"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunProgram(board.dir.str(), c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    // Compares as many bytes as the case gives, so a message may go on after them, as with a hint
    // to --help.
    EXPECT_EQ(run.err.substr(0, c.said.size()), c.said) << c.args;
  }
  EXPECT_EQ(Snapshot(board.dir.path()), before);
}

TEST(BoardusersProgramTest, CommandsRunOnTheBoardOfTheSettingsFileOrOfBoardDir) {
  Board board({MakeUser("Ann Lee"), MakeUser("Bob Ray")});
  // The inner quotes keep the name one argument, and it finds "Bob Ray" although typed in small
  // letters.
  CommandRun configured = RunProgram(board.dir.str(), "show 'bob ray'");
  EXPECT_EQ(configured.status, 0) << configured.err;
  EXPECT_EQ(configured.out.find("record                2 of 2\n"), 0u);
  TempDir elsewhere;
  CommandRun given = RunProgram(elsewhere.str(), "--board '" + board.dir.str() + "' list --fields name --format csv");
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, "name\r\nAnn Lee\r\nBob Ray\r\n");
  // The same directory without --board: the command line is right but there is no board, which is
  // status 1, not the 2 of a refused command.
  CommandRun none = RunProgram(elsewhere.str(), "list");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "boardusers: CORBIEL.CFG: File not found; name the board with --board DIR\n");
}

TEST(BoardusersProgramTest, OutputThatCannotBeWrittenIsAFault) {
  Board board({MakeUser("Ann Lee")});
  std::string err = board.dir.str() + "/err";
  // Writing to /dev/full fails as on a full disk. Standard error goes to a file of its own, so the
  // message can still be read.
  std::string cmd = "cd '" + board.dir.str() + "' && '" BOARDUSERS_PATH "' export >/dev/full 2>'" + err + "'";
  int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw));
  // Status 0 here would tell a script that its export is complete.
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadFileBytes(err), "boardusers: standard output: the results could not be written\n");
}

}  // namespace
