/*
 * Splits the command line in two stages. ParseInvocation takes out the options of boardusers
 * itself, finds the command's name and passes the rest on in order; ParseCommandOptions then sorts
 * that rest into options and operands against the list the command gives it. Both stages pair an
 * option with its value in the same way and treat "--" as the end of the options, so a change to
 * either rule has to be made in both. A refusal is written to err where it is found and comes back
 * as an empty or false result.
 */
#include "admin/command_line.h"

#include <algorithm>
#include <ostream>

#include "admin/messages.h"
#include "shared/quoted_text.h"
#include "shared/user_fields.h"
#include "shared/wait_option.h"

namespace boardusers {

namespace {

constexpr std::string_view kUsageCommands =
    "Usage: boardusers [--board DIR] [--wait SECONDS] COMMAND [ARGS]\n"
    "The board's user file (USERS.DAT) from the command line.\n"
    "\n"
    "  --board DIR      the board's main directory (a DOS path or a host path);\n"
    "                   without it, CORBIEL.CFG in the current directory names the board\n"
    "  --wait SECONDS   wait up to SECONDS (0 to 86400) for a board in use by the\n"
    "                   editor, the fixer or another command; without it, such a\n"
    "                   board is refused at once\n"
    "These options, --help and --version may stand anywhere; after \"--\" no\n"
    "argument is an option.\n"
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
    "  history [USER] [--since YYYY-MM-DD] [--format table|json]\n"
    "        the board's journal of changes, newest first, one line a change\n"
    "  undo ID... | undo --last N [USER]\n"
    "        changes of the journal taken back, all of them or none\n"
    "  restore EXPORT.json [USER...] [--dry-run]\n"
    "        records written back byte for byte from a JSON export of the board\n"
    "  unlock [--force]\n"
    "        the board's lock file MWORK\\CORBIEL.LCK removed: one that a program of\n"
    "        this host left when it was killed, or with --force one of another host\n"
    "\n";
constexpr std::string_view kUsageEnd =
    "        what FIELD and --fields name (list --fields takes record too)\n"
    "\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "\n"
    "Exit status: 0 done, 1 a fault of the board's files (or a board in use),\n"
    "2 a refused command line or value. See boardusers(1).\n";

// Splits "--name=value" into its two parts.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view arg) {
  // Only the first "=" splits, so "--where=A=B" gives "--where" and "A=B". "--board=" gives an
  // empty value, which is not the same as no value: the next argument is then not taken.
  size_t eq = arg.find('=');
  if (eq == std::string_view::npos) return {arg, std::nullopt};
  return {arg.substr(0, eq), arg.substr(eq + 1)};
}

// The options of boardusers itself, taken wherever they stand before "--".
enum class Global { Help, Version, Board, Wait };
struct GlobalOption {
  std::string_view name;
  Global which;
  // Also decides whether a form with "=" is recognised at all, in GlobalNamed.
  bool takesValue;
};
constexpr GlobalOption kGlobalOptions[] = {
    {"--help", Global::Help, false},
    {"--version", Global::Version, false},
    {"--board", Global::Board, true},
    {"--wait", Global::Wait, true},
};

// True for a bare "--" as well, so the callers deal with that one first. An argument with a single
// dash is no option.
bool IsOption(std::string_view arg) { return arg.size() >= 2 && arg.substr(0, 2) == "--"; }

// The global option an argument is, split into name and value; nullptr
// for any other (--help=x is none).
const GlobalOption* GlobalNamed(std::string_view name, bool hasValue) {
  for (const GlobalOption& g : kGlobalOptions)
    if (g.name == name && (g.takesValue || !hasValue)) return &g;
  return nullptr;
}

// Takes the global option at argv[i] (and its value, which may be the next
// argument) into inv; false, after the message, when its value is refused.
bool TakeGlobal(const GlobalOption& g, std::optional<std::string_view> value, const std::vector<std::string>& argv,
                size_t& i, Invocation& inv, std::ostream& err) {
  if (g.which == Global::Help) inv.help = true;
  if (g.which == Global::Version) inv.version = true;
  if (!g.takesValue) return true;
  // Advancing i here uses up the value, so the caller's loop does not meet it again as a command
  // or an argument. It is taken whatever it looks like, even when it begins with "--".
  if (!value && i + 1 < argv.size()) value = argv[++i];
  if (g.which == Global::Board) {
    if (!value || value->empty()) {
      ComplainOfUsage(err, "--board needs the board's main directory");
      return false;
    }
    inv.boardDir = std::string(*value);
    return true;
  }
  // A missing value and one that WaitSeconds refuses both end up as nothing here; WaitRefusal gets
  // the value itself and can tell them apart.
  std::optional<double> seconds = value ? shared::WaitSeconds(*value) : std::nullopt;
  if (!seconds) {
    ComplainOfUsage(err, shared::WaitRefusal(value));
    return false;
  }
  inv.waitSeconds = *seconds;
  return true;
}

}  // namespace

std::string Usage() {
  // The field names come from the one table of the fields, on one line of
  // their own in the form --fields takes them: the shell's completion reads
  // them from here.
  return std::string(kUsageCommands) + "Fields: " + shared::FieldNames() + "\n" + std::string(kUsageEnd);
}

// An empty result means that the message is already on err. Arguments after the command's name are
// not judged here, since only the command knows its own options.
std::optional<Invocation> ParseInvocation(const std::vector<std::string>& argv, std::ostream& err) {
  Invocation inv;
  bool haveCommand = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    if (arg == "--") {
      // The rest is the command's and holds no option: its name first,
      // when none came yet; the command is told where its options ended.
      size_t rest = i + 1;
      // "-- list a" makes list the command and passes it "--" and "a"; "show -- --x" passes "--"
      // and "--x".
      if (!haveCommand && rest < argv.size()) {
        inv.command = argv[rest++];
        haveCommand = true;
      }
      // A "--" with nothing after it is dropped, so a command without arguments still sees an
      // empty list.
      if (rest < argv.size()) {
        inv.args.emplace_back("--");
        inv.args.insert(inv.args.end(), argv.begin() + static_cast<std::ptrdiff_t>(rest), argv.end());
      }
      break;
    }
    auto [name, value] = SplitOption(arg);
    if (const GlobalOption* global = GlobalNamed(name, value.has_value())) {
      if (!TakeGlobal(*global, value, argv, i, inv, err)) return std::nullopt;
      // Returns at once, so mistakes further along the line go unreported and command may still be
      // empty: a caller has to look at help and version before it looks at command.
      if (inv.help || inv.version) return inv;
      continue;
    }
    // Until the command is known, an option can only be a global one, so any other is refused
    // here.
    if (!haveCommand) {
      if (IsOption(arg)) {
        ComplainOfUsage(err, "unknown option " + shared::QuotedWhereNeeded(arg));
        return std::nullopt;
      }
      inv.command = arg;
      haveCommand = true;
      continue;
    }
    // The option and its value are passed on side by side. In "list --where --help", the "--help"
    // is taken as the value of --where and does not bring up the usage text.
    inv.args.push_back(arg);
    // Every option of a command takes a value: without "=" it is the next
    // argument, whatever it looks like, and no global option.
    if (IsOption(arg) && !value && i + 1 < argv.size()) inv.args.push_back(argv[++i]);
  }
  if (!haveCommand) {
    ComplainOfUsage(err, "no command given");
    return std::nullopt;
  }
  return inv;
}

std::string CommandOptions::Last(std::string_view option, std::string_view fallback) const {
  auto it = values.find(option);
  // back() needs a list that is not empty; ParseCommandOptions makes an option's list only when it
  // adds a value to it. With a repeated option the last value counts.
  return it == values.end() ? std::string(fallback) : it->second.back();
}

// Options and operands may be mixed in any order; operands keep theirs. The values are not judged
// here, so "--format=" goes through as an empty text for the command to refuse.
std::optional<CommandOptions> ParseCommandOptions(std::string_view command, const Args& args,
                                                  const std::vector<std::string_view>& options, std::ostream& err) {
  CommandOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--") {
      // The "--" itself is left out, and what follows is taken as operands even where it begins
      // with dashes.
      parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (!IsOption(arg)) {
      parsed.operands.emplace_back(arg);
      continue;
    }
    auto [name, value] = SplitOption(arg);
    if (std::find(options.begin(), options.end(), name) == options.end()) {
      ComplainOfUsage(err, std::string(command) + ": unknown option " + shared::QuotedWhereNeeded(name));
      return std::nullopt;
    }
    if (!value) {
      // Tested before i moves on, so that an option standing last is refused instead of reading
      // past the end.
      if (i + 1 == args.size()) {
        ComplainOfUsage(err, std::string(command) + ": " + std::string(name) + " needs a value");
        return std::nullopt;
      }
      value = args[++i];
    }
    // Values pile up in the order given, so an option such as --where can be repeated and each of
    // its values is kept.
    parsed.values[std::string(name)].emplace_back(*value);
  }
  return parsed;
}

bool FormatAllowed(std::string_view command, std::string_view format, const std::vector<std::string_view>& allowed,
                   std::ostream& err) {
  if (std::find(allowed.begin(), allowed.end(), format) != allowed.end()) return true;
  std::string names;
  for (auto a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
  ComplainOfUsage(err, std::string(command) + ": no format " + shared::QuotedWhereNeeded(format) + " (" + names + ")");
  return false;
}

bool TakesNoArguments(std::string_view command, const Args& args, std::ostream& err) {
  // "check --" passes, because ParseInvocation drops a trailing "--"; "check -- x" is refused, and
  // the message then quotes the "--".
  if (args.empty()) return true;
  err << "boardusers " << command << ": takes no arguments, not " << shared::Quoted(args.front()) << "\n";
  return false;
}

}  // namespace boardusers
