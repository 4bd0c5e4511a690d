// boardusers: the board's user file from the command line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "shared/program_info.h"

namespace {

using boardusers::Args;
using boardusers::Board;

struct CommandEntry {
  std::string_view name;
  int (*run)(const Board&, const Args&, std::ostream&, std::ostream&);
};

// The name typed must match exactly, case included. A command's return value becomes the exit
// status, unless writing standard output failed.
constexpr CommandEntry kCommands[] = {
    {"list", boardusers::RunList},
    {"show", boardusers::RunShow},
    {"export", boardusers::RunExport},
    {"set", boardusers::RunSet},
    {"check", boardusers::RunCheck},
    {"reindex", boardusers::RunReindex},
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before any output; from here on C stdio and std::cout buffer separately, so mixing
  // them could reorder text.
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  auto inv = boardusers::ParseInvocation(args, std::cerr);
  if (!inv) return boardusers::kExitRefused;
  if (inv->help) {
    std::cout << boardusers::Usage();
    return boardusers::kExitOk;
  }
  if (inv->version) {
    std::cout << "boardusers " << shared::ProgramVersion() << "\n";
    return boardusers::kExitOk;
  }
  const CommandEntry* entry = nullptr;
  for (const auto& c : kCommands)
    if (c.name == inv->command) entry = &c;
  // Tested before the board is looked up, so a mistyped command is reported as such even where no
  // board is found.
  if (!entry) {
    boardusers::ComplainOfUsage(std::cerr, "no command " + inv->command);
    return boardusers::kExitRefused;
  }
  auto board = boardusers::FindBoard(inv->boardDir, std::cerr);
  if (!board) return boardusers::kExitBoardFault;
  int status = entry->run(*board, inv->args, std::cout, std::cerr);
  // Buffered text may fail only when flushed, as on a full disk. Without the flush before the
  // test, a cut-off listing could still end with the command's own status.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "boardusers: standard output: the results could not be written\n";
    return boardusers::kExitBoardFault;
  }
  return status;
}
