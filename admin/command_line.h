#pragma once
// boardusers' command line: the options before the command, and the
// options of each command.
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/commands.h"

namespace boardusers {

struct Invocation {
  std::optional<std::string> boardDir;  // --board DIR
  double waitSeconds = 0;               // --wait SECONDS
  std::string command;                  // empty for --help and --version
  Args args;                            // the rest, in order; "--" where options ended after the command
  bool help = false;
  bool version = false;
};

// The options of boardusers itself (--board, --wait, --help, --version)
// wherever they stand before "--"; the first other argument is the
// command. Nothing, after a message to err, for a command line that is
// refused.
std::optional<Invocation> ParseInvocation(const std::vector<std::string>& argv, std::ostream& err);

// A command's arguments: options that take a value (--name VALUE or
// --name=VALUE), each possibly given more than once, and the rest in order;
// after "--" every argument is an operand.
struct CommandOptions {
  std::map<std::string, std::vector<std::string>, std::less<>> values;
  std::vector<std::string> operands;
  // The last value of an option, or fallback when it was not given.
  std::string Last(std::string_view option, std::string_view fallback) const;
};
// Nothing, after a message to err, for an option the command has not or
// one without its value.
std::optional<CommandOptions> ParseCommandOptions(std::string_view command, const Args& args,
                                                  const std::vector<std::string_view>& options, std::ostream& err);
// True when format is one of allowed; else a message naming them.
bool FormatAllowed(std::string_view command, std::string_view format, const std::vector<std::string_view>& allowed,
                   std::ostream& err);

// What --help prints. Its line "Fields: " names every field, comma-separated.
std::string Usage();
// A command that takes nothing after its name: false, after the message,
// when something was given.
bool TakesNoArguments(std::string_view command, const Args& args, std::ostream& err);

}  // namespace boardusers
