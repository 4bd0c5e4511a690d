/*
 * Takes a command line through to an exit status: it parses the arguments, looks the command up in
 * a table, finds the board and runs the command on it. Help, version and an unknown command are
 * settled before FindBoard, so they need no board.
 */
#include "admin/program.h"

#include <ostream>
#include <string_view>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "shared/program_info.h"
#include "shared/quoted_text.h"

namespace boardusers {

namespace {

struct CommandEntry {
  std::string_view name;
  int (*run)(const Board&, const Args&, std::ostream&, std::ostream&);
};

constexpr CommandEntry kCommands[] = {
    {"list", RunList}, {"show", RunShow},   {"export", RunExport},
    {"set", RunSet},   {"check", RunCheck}, {"reindex", RunReindex},
    {"unlock", RunUnlock}, {"history", RunHistory}, {"undo", RunUndo},
    {"restore", RunRestore},
};

}  // namespace

int RunBoardusers(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto inv = ParseInvocation(args, err);
  if (!inv) return kExitRefused;
  if (inv->help) {
    out << Usage();
    return kExitOk;
  }
  if (inv->version) {
    out << shared::VersionLine("boardusers");
    return kExitOk;
  }
  const CommandEntry* entry = nullptr;
  for (const auto& c : kCommands)
    if (c.name == inv->command) entry = &c;
  if (!entry) {
    ComplainOfUsage(err, "no command " + shared::QuotedWhereNeeded(inv->command));
    return kExitRefused;
  }
  auto board = FindBoard(inv->boardDir, err);
  if (!board) return kExitBoardFault;
  board->waitSeconds = inv->waitSeconds;
  int status = entry->run(*board, inv->args, out, err);
  // Results may still sit in the stream's buffer, so a full disk may show only after this flush.
  // The test must follow it, and a failed write then replaces the command's own status, even a
  // success.
  out.flush();
  if (!out) {
    err << "boardusers: standard output: the results could not be written\n";
    return kExitBoardFault;
  }
  return status;
}

}  // namespace boardusers
