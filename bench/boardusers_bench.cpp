// boardusers' commands on the largest board (32,767 users), each the whole
// process, run as a child with its output to /dev/null, beside its floor
// measured in the same iteration: for the commands that read the board,
// cat of the user file and the index into /dev/null; for export, which
// writes several times what it reads, cat of the user file and then cat of
// a file the size of the export's output; for reindex, which writes the
// index anew and flushes it, cp of the index and sync of the copy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "floor_timing.h"
#include "users_board.h"

namespace {

using namespace bigboard;
using boardusersbench::TheUsersBoard;

bool CatUsersAndIndex() {
  auto& b = TheUsersBoard();
  return RunSpawned({"cat", b.users().string(), b.index().string()}, b.root).status == 0;
}

// A file the size of what boardusers writes with args: that output itself,
// made once for the run.
fs::path OutputOf(const std::vector<std::string>& args, const std::string& name) {
  auto& b = TheUsersBoard();
  const fs::path output = b.root / name;
  std::string cmd = "'" + (BuildDir() / "boardusers").string() + "' --board '" + b.root.string() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  if (std::system((cmd + " > '" + output.string() + "'").c_str()) != 0) return {};
  return output;
}

// cat of the user file, then cat of output.
bool CatUsersAnd(const fs::path& output) {
  auto& b = TheUsersBoard();
  return !output.empty() && RunSpawned({"cat", b.users().string()}, b.root).status == 0 &&
         RunSpawned({"cat", output.string()}, b.root).status == 0;
}

bool CatUsersAndJsonExport() {
  static const fs::path output = OutputOf({"export"}, "EXPORT.JSN");
  return CatUsersAnd(output);
}

bool CatUsersAndCsvExport() {
  static const fs::path output = OutputOf({"export", "--format", "csv"}, "EXPORT.CSV");
  return CatUsersAnd(output);
}

bool CopyAndSyncIndex() {
  auto& b = TheUsersBoard();
  const std::string copy = (b.root / "MWORK" / "USERS.CPY").string();
  return RunSpawned({"cp", b.index().string(), copy}, b.root).status == 0 &&
         RunSpawned({"sync", copy}, b.root).status == 0;
}

// status is the one the command ends with on mkboard's board: check finds
// the odd values the demo users carry on purpose, and says so with 1.
void BM_Boardusers(benchmark::State& state, std::vector<std::string> args, int status, bool (*floor)()) {
  const fs::path root = TheUsersBoard().root;
  std::vector<std::string> argv{(BuildDir() / "boardusers").string(), "--board", root.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto program = [&] { return RunSpawned(argv, root).status == status; };
  const char* failed = "boardusers did not end with the status it ends with on this board";
  if (!program()) state.SkipWithError(failed);
  TimeBesideFloor(state, program, floor, failed, "the floor failed");
}

#define BOARDUSERS_BENCH(name, status, floor, ...)                                                  \
  BENCHMARK_CAPTURE(BM_Boardusers, name, std::vector<std::string>{__VA_ARGS__}, status, floor) \
      ->Unit(benchmark::kMillisecond)                                                               \
      ->UseManualTime()

BOARDUSERS_BENCH(ListTable, 0, CatUsersAndIndex, "list");
BOARDUSERS_BENCH(ListCsv, 0, CatUsersAndIndex, "list", "--format", "csv");
BOARDUSERS_BENCH(ListJson, 0, CatUsersAndIndex, "list", "--format", "json");
BOARDUSERS_BENCH(ListWhereJson, 0, CatUsersAndIndex, "list", "--format", "json", "--where", "security_level>=100");
BOARDUSERS_BENCH(ListWhereTable, 0, CatUsersAndIndex, "list", "--where", "address~dover");
BOARDUSERS_BENCH(ExportJson, 0, CatUsersAndJsonExport, "export");
BOARDUSERS_BENCH(ExportCsv, 0, CatUsersAndCsvExport, "export", "--format", "csv");
BOARDUSERS_BENCH(ShowByName, 0, CatUsersAndIndex, "show", "john smith");
BOARDUSERS_BENCH(Check, 1, CatUsersAndIndex, "check");
BOARDUSERS_BENCH(Reindex, 0, CopyAndSyncIndex, "reindex");

}  // namespace
