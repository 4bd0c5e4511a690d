// boardusers' reading commands on the largest board (32,767 users), whole
// process, each beside its floor in the same iteration: cat of the user
// file and the index, which is what reading the board costs at the least.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "big_board.h"
#include "floor_timing.h"

namespace {

using namespace bigboard;

// The users and their index as mkboard makes them; the editor's thousands
// of access files are no part of what these commands read.
struct UsersBoard {
  UsersBoard() {
    root = fs::temp_directory_path() / ("boardusers-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::string cmd = "'" + (BuildDir() / "mkboard").string() + "' '" + root.string() + "' --users " +
                      std::to_string(kUsers) + " >/dev/null";
    if (std::system(cmd.c_str()) != 0) {
      std::fprintf(stderr, "cannot make the board with: %s\n", cmd.c_str());
      std::abort();
    }
  }
  ~UsersBoard() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

UsersBoard& TheUsersBoard() {
  static UsersBoard board;
  return board;
}

void BM_Boardusers(benchmark::State& state, std::vector<std::string> args) {
  const fs::path root = TheUsersBoard().root;
  std::vector<std::string> argv{(BuildDir() / "boardusers").string(), "--board", root.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  auto program = [&] { return RunSpawned(argv, root).status == 0; };
  auto floor = [&] {
    return RunSpawned({"cat", (root / "MWORK/USERS.DAT").string(), (root / "MWORK/USERS.IDX").string()}, root)
               .status == 0;
  };
  if (!program()) state.SkipWithError("boardusers did not end with status 0");
  TimeBesideFloor(state, program, floor, "boardusers did not end with status 0", "cat failed");
}

BENCHMARK_CAPTURE(BM_Boardusers, ListTable, std::vector<std::string>{"list"})
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Boardusers, ListWhereJson,
                  std::vector<std::string>{"list", "--format", "json", "--where", "security_level>=100"})
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Boardusers, ExportJson, std::vector<std::string>{"export"})
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Boardusers, ExportCsv, std::vector<std::string>{"export", "--format", "csv"})
    ->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_Boardusers, ShowByName, std::vector<std::string>{"show", "john smith"})
    ->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
