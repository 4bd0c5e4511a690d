#pragma once
// A whole program timed beside its floor in the same iteration: both run
// under the same load, one after the other, so the ratio holds where the
// absolute figures move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace bigboard {

// The seconds run took; a run that fails skips the benchmark with what.
inline double Timed(const std::function<bool()>& run, benchmark::State& state, const char* what) {
  auto start = std::chrono::steady_clock::now();
  if (!run()) state.SkipWithError(what);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor's mean (floor_ms) and how many times the floor the program took
// (times_floor), over the benchmark's iterations.
inline void ReportFloor(benchmark::State& state, double programSeconds, double floorSeconds) {
  auto n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floorSeconds / n * 1000.0;
  state.counters["times_floor"] = floorSeconds > 0 ? programSeconds / floorSeconds : 0;
}

}  // namespace bigboard
