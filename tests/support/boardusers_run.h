#pragma once
// A command of boardusers run in the test's process on a board, with what it
// wrote and the status it ended with.
#include <string>
#include <vector>

#include "admin/commands.h"
#include "support/board_fixture.h"

namespace testsupport {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

using CommandFn = int (*)(const boardusers::Board&, const boardusers::Args&, std::ostream&, std::ostream&);
CommandRun RunCommand(CommandFn command, const Board& board, const std::vector<std::string>& args = {});
CommandRun RunCommand(CommandFn command, const boardusers::Board& board, const std::vector<std::string>& args = {});

// The real program with args (already shell-quoted), in dir.
CommandRun RunProgram(const std::string& dir, const std::string& args);
// The same for any of the programs, its input /dev/null.
CommandRun RunExecutable(const std::string& program, const std::string& dir, const std::string& args);

// The record numbers of a csv list, one a line after the header, as "2 5 7".
std::string RecordsListed(const CommandRun& run);

}  // namespace testsupport
