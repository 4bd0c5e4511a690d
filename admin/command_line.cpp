/*
 * Splits the arguments of boardusers in two stages: ParseInvocation takes the options before the
 * command and hands back the command with the rest untouched, and ParseCommandOptions sorts such a
 * rest into option values and operands. Both accept a value after = or as the next argument. A
 * refusal writes its message to err and comes back as nothing or false, so a caller has just to
 * return its status.
 */
#include "admin/command_line.h"

#include <algorithm>
#include <ostream>

#include "admin/messages.h"

namespace boardusers {

namespace {

constexpr std::string_view kUsage =
    "Usage: boardusers [--board DIR] COMMAND [ARGS]\n"
    "The board's user file (USERS.DAT) from the command line.\n"
    "\n"
    "  --board DIR   the board's main directory (a DOS path or a host path);\n"
    "                without it, CORBIEL.CFG in the current directory names the board\n"
    "\n"
    "Commands:\n"
    "  list [--format table|csv|json] [--where 'FIELD OP VALUE']... [--fields A,B,...]\n"
    "        one line per user; OP is = != < <= > >= or ~ (a case-blind substring)\n"
    "  show USER [--format text|json]\n"
    "        every field of one user, named by record number or by name\n"
    "  export [--format csv|json]\n"
    "        every field of every user, nothing lost\n"
    "  set USER FIELD=VALUE...\n"
    "        fields of one user changed as the editor changes them, with its checks;\n"
    "        one value refused and nothing is written\n"
    "  check\n"
    "        the user file and USERS.IDX against the board's rules, one line a finding;\n"
    "        exit 1 when there are findings\n"
    "  reindex\n"
    "        USERS.IDX rebuilt from the user file, as a rename writes it\n"
    "\n"
    "  --help        this text\n"
    "  --version     the program's version\n"
    "\n"
    "Exit status: 0 done, 1 a fault of the board's files (or a board in use),\n"
    "2 a refused command line or value. See boardusers(1).\n";

// Splits "--name=value" into its two parts.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view arg) {
  // The cut is at the first =, so a value may hold more of them: --where=level=5 gives --where and
  // level=5. No value and an empty one stay apart: --board has none, --board= has an empty one.
  // The views point into arg's text, which must outlive them.
  size_t eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

}  // namespace

std::string_view Usage() { return kUsage; }

std::optional<Invocation> ParseInvocation(const std::vector<std::string>& argv, std::ostream& err) {
  Invocation inv;
  size_t i = 0;
  for (; i < argv.size(); ++i) {
    std::string_view arg = argv[i];
    // The first argument without -- is the command, so -x is taken for one.
    if (arg.size() < 2 || arg.substr(0, 2) != "--") break;
    auto [name, value] = SplitOption(arg);
    // Answered at once: what follows is not looked at, even if it would be refused.
    if (name == "--help" && !value) {
      inv.help = true;
      return inv;
    }
    if (name == "--version" && !value) {
      inv.version = true;
      return inv;
    }
    if (name != "--board") {
      ComplainOfUsage(err, "unknown option " + std::string(arg));
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 == argv.size()) {
        ComplainOfUsage(err, "--board needs the board's main directory");
        return std::nullopt;
      }
      value = argv[++i];
    }
    if (value->empty()) {
      ComplainOfUsage(err, "--board needs the board's main directory");
      return std::nullopt;
    }
    // A repeated --board replaces the one before.
    inv.boardDir = std::string(*value);
  }
  if (i == argv.size()) {
    ComplainOfUsage(err, "no command given");
    return std::nullopt;
  }
  inv.command = argv[i];
  // After --board X show 7 the loop stops with i at 2: command is show and args holds 7 alone.
  inv.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
  return inv;
}

// back() needs a list that is not empty; ParseCommandOptions keeps to that by making a list only
// when it has a value to put in.
std::string CommandOptions::Last(std::string_view option, std::string_view fallback) const {
  auto it = values.find(option);
  return it == values.end() ? std::string(fallback) : it->second.back();
}

std::optional<CommandOptions> ParseCommandOptions(std::string_view command, const Args& args,
                                                  const std::vector<std::string_view>& options, std::ostream& err) {
  CommandOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg.size() < 2 || arg.substr(0, 2) != "--") {
      parsed.operands.emplace_back(arg);
      continue;
    }
    auto [name, value] = SplitOption(arg);
    if (std::find(options.begin(), options.end(), name) == options.end()) {
      ComplainOfUsage(err, std::string(command) + ": unknown option " + std::string(name));
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        ComplainOfUsage(err, std::string(command) + ": " + std::string(name) + " needs a value");
        return std::nullopt;
      }
      // The next argument is the value whatever it looks like: --format --fields makes --fields
      // the format.
      value = args[++i];
    }
    parsed.values[std::string(name)].emplace_back(*value);
  }
  return parsed;
}

bool FormatAllowed(std::string_view command, std::string_view format, const std::vector<std::string_view>& allowed,
                   std::ostream& err) {
  if (std::find(allowed.begin(), allowed.end(), format) != allowed.end()) return true;
  std::string names;
  for (auto a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
  ComplainOfUsage(err, std::string(command) + ": no format " + std::string(format) + " (" + names + ")");
  return false;
}

bool TakesNoArguments(std::string_view command, const Args& args, std::ostream& err) {
  if (args.empty()) return true;
  err << "boardusers " << command << ": takes no arguments, not \"" << args.front() << "\"\n";
  return false;
}

}  // namespace boardusers
