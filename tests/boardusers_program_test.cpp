// The program as a script calls it: its command line, --help, --version,
// and the statuses a script tests.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "shared/user_fields.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/boardusers_run.h"

namespace {

using namespace testsupport;

// Runs the built program through a shell with RunProgram, in a directory each test picks, and
// compares exit status, standard output and standard error. Status 0 is success, 2 a refused
// request, and 1 a fault such as a missing board or output that cannot be written. A board is
// found by the CORBIEL.CFG of the directory the program runs in or by --board, which is why
// several tests run it from an empty directory. Tests of refusals take a Snapshot of the board
// before and after to show that no file changed.
TEST(BoardusersProgramTest, HelpAndVersionAnswerWithoutABoard) {
  TempDir empty;
  CommandRun help = RunProgram(empty.str(), "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.find("Usage: boardusers [--board DIR] [--wait SECONDS] COMMAND [ARGS]\n"), 0u);
  // One line names every field, as --fields takes them: the shell's
  // completion reads it.
  const std::string fields = "\nFields: " + shared::FieldNames() + "\n";
  EXPECT_NE(help.out.find(fields), std::string::npos) << help.out;
  // The search goes on one character past the start of the line just found, so it meets a second
  // one if there is any; completion could not tell which of two to read.
  EXPECT_EQ(help.out.find("\nFields: ", help.out.find(fields) + 1), std::string::npos) << "a second Fields line";
  CommandRun version = RunProgram(empty.str(), "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "boardusers 1.0.0\n");
}

TEST(BoardusersProgramTest, RefusedLinesExitTwoAndTouchNothing) {
  Board board({MakeUser("Ann Lee")});
  // Taken before the first run and compared after the last, so one snapshot covers all the cases.
  Files before = Snapshot(board.dir.path());
  struct Case {
    std::string args;
    std::string said;
  };
  // "--board= list" shows that an empty value counts as a missing one: "list" is not taken as the
  // directory. The two set cases are refused for different reasons, one for a field that cannot be
  // set at all, the other for a value the field does not take.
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
    // Compares the start of the message, as long as the expected text, so a case can leave out the
    // hint that follows.
    EXPECT_EQ(run.err.substr(0, c.said.size()), c.said) << c.args;
  }
  EXPECT_EQ(Snapshot(board.dir.path()), before);
}

// What came from the command line comes back quoted, its controls shown
// escaped: a clear-screen sequence does not clear the sysop's terminal and
// a CR LF does not split the message into a line of its own.
TEST(BoardusersProgramTest, InputIsEchoedWithControlsEscaped) {
  Board board({MakeUser("Ann Lee")});
  Files before = Snapshot(board.dir.path());
  const std::string file = "boardusers: " + board.userFile() + ": ";
  const std::string tryHelp = "\nTry 'boardusers --help'.\n";
  struct Case {
    std::string args;  // for the shell: the control bytes stand in single quotes as they are
    std::string said;
  };
  // Text with controls comes back in quotes, while a plain word such as "rename" in the test
  // before stands bare. Where a value is refused for a character, the first bad one is named:
  // "1\r\n2" is refused for its "\r". The byte \xff occurs in no UTF-8 text, so that name cannot
  // be turned into the board's code page, while CR and LF can and are shown as the note and the
  // circle of that code page.
  const Case cases[] = {
      {"'\x1b[2J'", "boardusers: no command \"\\x1b[2J\"" + tryHelp},
      {"'--\x1b[2J' list", "boardusers: unknown option \"--\\x1b[2J\"" + tryHelp},
      {"list '--x\r\n'", "boardusers: list: unknown option \"--x\\r\\n\"" + tryHelp},
      {"list 'a\r\nb'", "boardusers: list: takes no \"a\\r\\nb\"" + tryHelp},
      {"check 'x\r\ny'", "boardusers check: takes no arguments, not \"x\\r\\ny\"\n"},
      {"unlock '\x1b[31mX\t'", "boardusers: unlock: takes only --force, not \"\\x1b[31mX\\t\"" + tryHelp},
      {"list --format '\x1b[2J'", "boardusers: list: no format \"\\x1b[2J\" (table, csv, json)" + tryHelp},
      {"list --fields 'name,\x1b[2J'",
       "boardusers: list: no field \"\\x1b[2J\" (record," + std::string(shared::FieldNames()) + ")" + tryHelp},
      {"list --where 'nam\x1b[2Je=x'", "boardusers: list: --where \"nam\\x1b[2Je=x\" is not FIELD OP VALUE with a "
                                       "field of record," + std::string(shared::FieldNames()) + tryHelp},
      {"list --where 'call_count=1\r\n'",
       "boardusers: list: --where \"call_count=1\\r\\n\": call_count is a number, and \"1\\r\\n\" is none" + tryHelp},
      {"set 1 '\x1b[2J'", "boardusers: set: FIELD=VALUE expected, not \"\\x1b[2J\"" + tryHelp},
      {"set 1 '\x1b[2J=1'", "boardusers: set: no field \"\\x1b[2J\" (the fields: " +
                                std::string(shared::FieldNames()) + ")" + tryHelp},
      {"set 1 'name=a\x1b[2Jb'", file + "record 1: name=\"a\\x1b[2Jb\": the editor's field takes only the ASCII "
                                        "characters from the blank to \"}\", not \"\\x1b\"\n"},
      {"set 1 'security_level=1\r\n2'", file + "record 1: security_level=\"1\\r\\n2\": the editor's field takes "
                                                "only digits and \"-\", not \"\\r\"\n"},
      {"show '\xff\x1b'", file + "the name \"\\xff\\x1b\" has a character the board's code page has not\n"},
      // A name the code page takes keeps its control bytes as the DOS
      // screen showed them.
      {"show 'Ann\r\nLee'", file + "User NOT Found: \"Ann\u266a\u25d9Lee\"\n"},
      {"show 'Nobody \"Here\"'", file + "User NOT Found: \"Nobody \\\"Here\\\"\"\n"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunProgram(board.dir.str(), c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
    // The whole message is compared, unlike in the test before, so a raw control byte anywhere in
    // it fails the case.
    EXPECT_EQ(run.err, c.said) << c.args;
  }
  // Some of the cases are set commands, so this also shows that no refused value was stored in
  // part.
  EXPECT_EQ(Snapshot(board.dir.path()), before);
}

TEST(BoardusersProgramTest, RunsOnTheSettingsBoardOrOnBoardDir) {
  Board board({MakeUser("Ann Lee"), MakeUser("Bob Ray")});
  // No --board is given: the program finds the board from the directory it runs in. The name is
  // typed in small letters and still finds "Bob Ray", record 2.
  CommandRun configured = RunProgram(board.dir.str(), "show 'bob ray'");
  EXPECT_EQ(configured.status, 0) << configured.err;
  EXPECT_EQ(configured.out.find("record                2 of 2\n"), 0u);
  TempDir elsewhere;
  CommandRun given = RunProgram(elsewhere.str(), "--board '" + board.dir.str() + "' list --fields name --format csv");
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, "name\r\nAnn Lee\r\nBob Ray\r\n");
  CommandRun none = RunProgram(elsewhere.str(), "list");
  // Status 1, not 2: the command line is in order, but there is no board to run it on.
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "boardusers: CORBIEL.CFG: File not found; name the board with --board DIR\n");
}

// --board, --wait, --help and --version wherever they stand, and "--"
// for a user whose name looks like an option.
TEST(BoardusersProgramTest, GlobalOptionsGoAnywhereUntilDashes) {
  // The two names with dashes are records 2 and 3. A name with two dashes needs "--" before it to
  // be taken as a name; one with a single dash does not.
  Board board({MakeUser("Ann Lee"), MakeUser("--Two Dashes"), MakeUser("-One Dash")});
  TempDir elsewhere;  // no CORBIEL.CFG: only --board names the board
  const std::string dir = "'" + board.dir.str() + "'";
  const std::string names = "name\r\nAnn Lee\r\n--Two Dashes\r\n-One Dash\r\n";
  struct Case {
    std::string args;
    int status;
    std::string out;  // for status 2, the start of the message instead
  };
  // "--" ends the options for the command too, so "-- list --fields name" hands --fields to list
  // as an argument, which it refuses. --help and --version answer even after a command and need no
  // board: those two cases name none. In "--fields --board" the second word is the value of the
  // first, so it is refused as a field name and not read as an option.
  const Case cases[] = {
      {"--board " + dir + " list --fields name --format csv", 0, names},
      {"list --board " + dir + " --fields name --format csv", 0, names},
      {"list --fields name --format csv --board=" + dir, 0, names},
      {"list --fields name --wait 0 --format csv --board " + dir, 0, names},
      {"--board " + dir + " -- list", 0, "record  name"},
      {"--board " + dir + " -- list --fields name", 2, "boardusers: list: takes no --fields"},
      {"show --format json --board " + dir + " -- '--two dashes'", 0, "{\"record\":2,"},
      {"show --board " + dir + " '-one dash' --format json", 0, "{\"record\":3,"},
      {"list --help", 0, "Usage: boardusers "},
      {"set 1 --version security_level=7", 0, "boardusers 1.0.0\n"},
      // After "--" nothing is an option, after a command's option its value.
      {"list --board " + dir + " -- --board " + dir, 2, "boardusers: list: takes no --board"},
      {"list --board " + dir + " --fields --board", 2, "boardusers: list: no field \"--board\""},
      {"show --board " + dir + " '--two dashes'", 2, "boardusers: show: unknown option \"--two dashes\""},
      // A command's own options come after it.
      {"--format csv list --board " + dir, 2, "boardusers: unknown option --format"},
      {"list --board", 2, "boardusers: --board needs the board's main directory"},
  };
  for (const auto& c : cases) {
    CommandRun run = RunProgram(elsewhere.str(), c.args);
    EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
    // The expected text is held against standard output or standard error depending on the status,
    // and just its start, so a case need not spell out a whole table or record.
    if (c.status == 0)
      EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.args;
    else
      EXPECT_EQ(run.err.substr(0, c.out.size()), c.out) << c.args;
  }
  // The options of the board go to the command they stand after.
  CommandRun set = RunProgram(elsewhere.str(), "set 1 --board " + dir + " security_level=7");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, board.userFile() + ": record 1: security_level = 7\n");
}

TEST(BoardusersProgramTest, OutputThatCannotBeWrittenIsAFault) {
  Board board({MakeUser("Ann Lee")});
  std::string err = board.dir.str() + "/err";
  // Each write to /dev/full fails as on a full disk. Output this short can wait in a buffer until
  // the program ends, so the fault may show up no earlier than the last flush, and the program
  // must still report it. Standard error goes to a file to be read back.
  std::string cmd = "cd '" + board.dir.str() + "' && '" BOARDUSERS_PATH "' export >/dev/full 2>'" + err + "'";
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only if the
  // process ended by itself, which WIFEXITED tells.
  EXPECT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(ReadFileBytes(err), "boardusers: standard output: the results could not be written\n");
}

}  // namespace
