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

// Each iteration runs before (untimed, when given), then times program and
// its floor one after the other; the benchmark's time is the program's.
inline void TimeBesideFloor(benchmark::State& state, const std::function<bool()>& program,
                            const std::function<bool()>& floor, const char* programFailed, const char* floorFailed,
                            const std::function<void()>& before = {}) {
  double programSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    if (before) before();
    double t = Timed(program, state, programFailed);
    programSeconds += t;
    state.SetIterationTime(t);
    floorSeconds += Timed(floor, state, floorFailed);
  }
  ReportFloor(state, programSeconds, floorSeconds);
}

}  // namespace bigboard
