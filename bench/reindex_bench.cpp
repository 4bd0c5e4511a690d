// boardusers reindex on the largest board, the whole command (the read of
// every record, the sort, the replace with its flush), beside its floor
// measured in the same run: cp of the index and sync of the copy.
#include <benchmark/benchmark.h>

#include <sstream>

#include "admin/commands.h"
#include "users_board.h"

namespace {

using boardusersbench::TheUsersBoard;

void BM_Reindex(benchmark::State& state) {
  auto& b = TheUsersBoard();
  for (auto _ : state) {
    std::ostringstream out, err;
    if (boardusers::RunReindex(b.board, {}, out, err) != boardusers::kExitOk)
      state.SkipWithError(("reindex failed: " + err.str()).c_str());
  }
}
BENCHMARK(BM_Reindex)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAndSyncIndex(benchmark::State& state) {
  auto& b = TheUsersBoard();
  const std::string copy = (b.root / "MWORK" / "USERS.CPY").string();
  for (auto _ : state) {
    if (bigboard::RunSpawned({"cp", b.index().string(), copy}, b.root).status != 0 ||
        bigboard::RunSpawned({"sync", copy}, b.root).status != 0)
      state.SkipWithError("cp or sync failed");
  }
}
BENCHMARK(BM_CopyAndSyncIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
