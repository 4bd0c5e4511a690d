// boardusers check on the largest board, the whole command with its report,
// beside its floor measured in the same run: cat of the user file and the
// index.
#include <benchmark/benchmark.h>

#include <sstream>

#include "admin/commands.h"
#include "users_board.h"

namespace {

using boardusersbench::TheUsersBoard;

void BM_Check(benchmark::State& state) {
  auto& b = TheUsersBoard();
  size_t lines = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    // The demo board carries odd values on purpose: findings, status 1.
    if (boardusers::RunCheck(b.board, {}, out, err) == boardusers::kExitRefused || !err.str().empty())
      state.SkipWithError(("check did not run through: " + err.str()).c_str());
    std::string report = out.str();
    lines = static_cast<size_t>(std::count(report.begin(), report.end(), '\n'));
  }
  state.counters["findings"] = static_cast<double>(lines);
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatUsersAndIndex(benchmark::State& state) {
  auto& b = TheUsersBoard();
  for (auto _ : state)
    if (bigboard::Cat({b.users(), b.index()}).status != 0) state.SkipWithError("cat failed");
}
BENCHMARK(BM_CatUsersAndIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
