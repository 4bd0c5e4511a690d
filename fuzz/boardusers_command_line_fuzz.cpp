// boardusers' command line of any words (each input is the arguments, cut
// at NUL bytes) on a small board: the program ends with one of its three
// statuses; every line it writes to standard error is one of its messages
// and holds nothing a terminal would act on; a refused command line
// (status 2) writes no result and changes no file, and only a set or a
// reindex that was done changes one. An accepted --where rule reads the
// same when written back, with or without blanks around its operator. A
// set that was done, made again on its record by number, changes nothing
// more: what the editor's stores write, storing once more keeps. A user
// that show found by name is shown the same by the record's number.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/list.h"
#include "admin/program.h"
#include "platform/cp437.h"
#include "shared/user_record.h"
#include "support/board.h"
#include "support/checks.h"
#include "support/sandbox.h"

using namespace fuzzsupport;

namespace {

namespace f = shared::fields;

constexpr size_t kMostArgs = 16;

// Six users, two of one name and one whose name reads as an option, their
// index and a protocol menu; CORBIEL.CFG names the board by drive F:.
const Files& SmallBoard() {
  static const Files files = [] {
    const std::vector<std::string> names = {"Sysop",      "John Smith",  "--Dash",
                                            "John Smith", "Mary O'Hara", "Bob Ray"};
    std::vector<shared::UserRecord> users;
    for (const std::string& name : names) users.push_back(SampleUser(name, 'Z'));
    users[4].Set(f::HelpLevel, 2);
    users[4].Set(f::Protocol, 'Q');
    users[5].Set(f::CallCount, 0);
    users[5].StoreText(f::BirthDate, "13/45/99");
    Files board;
    board[kConfigFile] = boardbuilder::ConfigFile(std::string(kMainDirDos) + "MWORK\\USERS.DAT", kMainDirDos);
    board[kUsersFile] = UserFileBytes(users);
    board[kIndexFile] = boardbuilder::IndexFile(names);
    board[kMenuFile] = "Q Quick Modem,qm.exe\r\nZ Zmodem,zm.exe\r\n";
    return board;
  }();
  return files;
}

std::vector<std::string> ArgsOf(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  while (args.size() < kMostArgs) {
    size_t nul = in.find('\0');
    args.emplace_back(in.substr(0, nul));
    if (nul == std::string_view::npos) break;
    in.remove_prefix(nul + 1);
  }
  return args;
}

// A board the input names must lie in the sandbox: drive F: or a path
// relative to it, never upwards. (Every other drive has no mapping.)
bool InsideSandbox(const std::string& dir) {
  return dir.find("..") == std::string::npos && dir[0] != '/' && dir[0] != '\\';
}

struct Run {
  int status;
  std::string out, err;
};

Run RunProgram(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = boardusers::RunBoardusers(args, out, err);
  return {status, out.str(), err.str()};
}

// Nothing in the text a terminal would act on: well-formed UTF-8 without a
// control character but the line end.
bool Inert(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    auto cp = platform::DecodeUtf8(text, i);
    char spelt[4];
    if (!cp || platform::EncodeUtf8(*cp, spelt) != i - at) return false;
    if ((*cp < 0x20 && *cp != '\n') || (*cp >= 0x7F && *cp <= 0x9F)) return false;
  }
  return true;
}

void RequireMessages(const std::string& err) {
  Require(Inert(err), "a message holds what a terminal would act on");
  Require(err.empty() || err.back() == '\n', "a message without its line end");
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    Require(line.starts_with("boardusers") || line == "Try 'boardusers --help'.",
            "a line of standard error that is not a message of boardusers: " + line);
}

// The record number a result line names ("...: record 4: ..."), or a
// JSON object's ("{"record":4,"), or the text of show ("record  4 of 6").
std::optional<int64_t> RecordNamed(const std::string& out, std::string_view before) {
  size_t at = out.find(before);
  if (at == std::string::npos) return std::nullopt;
  size_t from = out.find_first_not_of(' ', at + before.size());
  size_t end = out.find_first_not_of("0123456789", from);
  if (from == std::string::npos || end == from) return std::nullopt;
  return std::stoll(out.substr(from, end - from));
}

const char* OpText(boardusers::CompareOp op) {
  using boardusers::CompareOp;
  switch (op) {
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "!=";
    case CompareOp::Less: return "<";
    case CompareOp::LessOrEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterOrEqual: return ">=";
    case CompareOp::Contains: return "~";
  }
  return "?";
}

void RequireRulesReadBack(const boardusers::CommandOptions& options) {
  auto rules = options.values.find("--where");
  if (rules == options.values.end()) return;
  for (const std::string& rule : rules->second) {
    std::ostringstream err;
    auto c = boardusers::ParseCondition(rule, err);
    RequireMessages(err.str());
    Require(c.has_value() == err.str().empty(), "a rule both taken and refused, or neither");
    if (!c) continue;
    const std::string name(c->column.name);
    for (const std::string& again :
         {name + OpText(c->op) + c->value, " " + name + " " + OpText(c->op) + " " + c->value}) {
      std::ostringstream againErr;
      auto d = boardusers::ParseCondition(again, againErr);
      Require(d.has_value(), "a rule written back is refused: " + again);
      Require(d->column.name == c->column.name && d->column.field == c->column.field && d->op == c->op &&
                  d->value == c->value && d->number == c->number,
              "a rule written back reads otherwise: " + rule + " / " + again);
    }
  }
}

// The input's set made again on the record it changed, by number: the
// board as the first left it stays as it is.
void RequireSetKeeps(const boardusers::Invocation& inv, const boardusers::CommandOptions& options,
                     const Run& first) {
  auto record = RecordNamed(first.out, ": record ");
  Require(record.has_value(), "a set that was done names no record");
  std::vector<std::string> again = {"set"};
  if (inv.boardDir) again.insert(again.end(), {"--board", *inv.boardDir});
  again.insert(again.end(), {"--", std::to_string(*record)});
  again.insert(again.end(), options.operands.begin() + 1, options.operands.end());
  Files before = Snapshot();
  Run second = RunProgram(again);
  Require(second.status == boardusers::kExitOk,
          "a set that was done is refused on its own record: " + second.err);
  Require(Snapshot() == before, "a set made again changed the board once more");
}

// show by the number of the record it found by name: the same output.
void RequireShowByNumber(const boardusers::Invocation& inv, const boardusers::CommandOptions& options,
                         const Run& byName) {
  const std::string& user = options.operands[0];
  if (user.find_first_not_of("0123456789") == std::string::npos) return;
  auto record = RecordNamed(byName.out, byName.out.starts_with("{") ? "{\"record\":" : "record ");
  Require(record.has_value(), "show found a user and names no record");
  std::vector<std::string> again = {"show"};
  if (inv.boardDir) again.insert(again.end(), {"--board", *inv.boardDir});
  for (const std::string& format :
       options.values.count("--format") ? options.values.at("--format") : std::vector<std::string>{})
    again.insert(again.end(), {"--format", format});
  again.insert(again.end(), {"--", std::to_string(*record)});
  Run second = RunProgram(again);
  Require(second.status == boardusers::kExitOk && second.out == byName.out,
          "a user shown by name reads otherwise by number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace std::string_literals;
  WriteSeedsIfAsked(
      {"list\0--where\0security_level>=20\0--format\0csv"s,
       "list\0--where\0name~smith\0--fields\0record,name\0--where=call_count != 0"s,
       "list\0--where\0birth_date<02/01/80\0--format=json"s, "set\0john smith\0security_level=30"s,
       "set\0002\0name=ann other\0locked_out=y\0help_level=expert"s,
       "set\0006\0phone_number= 555-123-4567 \0birth_date=12/25/60\0chat_status=u"s,
       "set\0--board\0F:\\Board\0--\0--dash\0address=\x1b[2J\r\n"s, "show\0mary o'hara\0--format\0json"s,
       "show\0  JOHN SMITH "s, "--board\0Board\0check"s, "reindex\0--wait\0000.5"s, "export\0--format\0csv"s,
       "list\0--board=F:\\Board\\\0--help"s});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = ArgsOf(data, size);
  std::ostringstream parseErr;
  auto inv = boardusers::ParseInvocation(args, parseErr);
  if (inv && inv->boardDir && !InsideSandbox(*inv->boardDir)) return -1;
  const Files& board = SmallBoard();
  ResetTo(board);

  Run run = RunProgram(args);
  Require(run.status == boardusers::kExitOk || run.status == boardusers::kExitBoardFault ||
              run.status == boardusers::kExitRefused,
          "an exit status of none of the three kinds");
  RequireMessages(run.err);
  Require(inv.has_value() || run.status == boardusers::kExitRefused, "a refused command line ran");
  const bool writes =
      inv && (inv->command == "set" || inv->command == "reindex") && !inv->help && !inv->version;
  if (run.status == boardusers::kExitRefused)
    Require(run.out.empty(), "a refused command line wrote results");
  if (run.status != boardusers::kExitOk || !writes)
    Require(Snapshot() == board, "a file changed by a command that was not done or does not write");
  if (!inv || inv->help || inv->version) return 0;

  std::ostringstream optionsErr;
  auto options = boardusers::ParseCommandOptions(inv->command, inv->args, {"--format", "--where", "--fields"},
                                                 optionsErr);
  if (!options) return 0;
  if (inv->command == "list") RequireRulesReadBack(*options);
  if (run.status != boardusers::kExitOk) return 0;
  if (inv->command == "set") RequireSetKeeps(*inv, *options, run);
  if (inv->command == "show") RequireShowByNumber(*inv, *options, run);
  return 0;
}
