/*
 * Runs boardusers commands in two ways and gives both the same CommandRun: by calling the command
 * function with string streams, or by starting the executable through the shell with its two
 * outputs sent to separate scratch files. RecordsListed then reads the record numbers out of
 * either result.
 */
#include "support/boardusers_run.h"

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace testsupport {

CommandRun RunCommand(CommandFn command, const boardusers::Board& board, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CommandRun run;
  run.status = command(board, args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

CommandRun RunCommand(CommandFn command, const Board& board, const std::vector<std::string>& args) {
  return RunCommand(command, boardusers::Board{board.userFile(), board.mainDir()}, args);
}

CommandRun RunProgram(const std::string& dir, const std::string& args) {
  return RunExecutable(BOARDUSERS_PATH, dir, args);
}

CommandRun RunExecutable(const std::string& program, const std::string& dir, const std::string& args) {
  TempDir scratch;
  std::string out = scratch.str() + "/out", err = scratch.str() + "/err";
  std::string cmd =
      "cd '" + dir + "' && '" + program + "' " + args + " </dev/null >'" + out + "' 2>'" + err + "'";
  int raw = std::system(cmd.c_str());
  CommandRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = ReadFileBytes(out);
  run.err = ReadFileBytes(err);
  return run;
}

// Skips the header, then takes each line up to its first comma or line end:
// "record,name\r\n2,Ann\r\n5,Bob\r\n" gives "2 5". Every line, the last included, must end in
// \r\n.
std::string RecordsListed(const CommandRun& run) {
  std::string records;
  for (size_t at = run.out.find("\r\n") + 2; at < run.out.size(); at = run.out.find("\r\n", at) + 2)
    records += (records.empty() ? "" : " ") + run.out.substr(at, run.out.find_first_of(",\r", at) - at);
  return records;
}

}  // namespace testsupport
