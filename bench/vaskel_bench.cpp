// The fixer's pass over a full user file (32,767 records) in which every
// record needs its call count repaired: the worst case a board can give it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fixer/vaskel.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "shared/user_record.h"
#include "tools/board_builder/board_builder.h"

namespace {

constexpr int kRecords = 32767;

std::string AllNeedRepair() {
  std::vector<shared::UserRecord> users(kRecords);
  for (int i = 1; i <= kRecords; ++i) {
    users[i - 1].StoreText(shared::fields::Name, "User Number " + std::to_string(i));
    users[i - 1].Set(shared::fields::CallCount, static_cast<int16_t>(-(i % 100)));
  }
  return boardbuilder::UserFile(users);
}

void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_VaskelPassAllRepaired(benchmark::State& state) {
  namespace fs = std::filesystem;
  // VASKEL_BENCH_DIR keeps the board where a caller can run the real
  // program on the same file afterwards.
  const char* keep = std::getenv("VASKEL_BENCH_DIR");
  fs::path dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("vaskel-bench-" + std::to_string(std::random_device{}()));
  const fs::path users = dir / boardbuilder::kUsersFile;
  fs::create_directories(users.parent_path());
  const std::string bytes = AllNeedRepair();
  int64_t updated = 0;

  for (auto _ : state) {
    state.PauseTiming();
    WriteFile(users, bytes);
    platform::ScriptedBackend backend;
    platform::Console con(backend, platform::EndOfInput::PressEnter);
    state.ResumeTiming();
    try {
      fixer::RunFixer(con, dir.string());
    } catch (const platform::ProgramExit& e) {
      if (e.status != 0) state.SkipWithError("the fixer ended on a fatal screen");
    }
    state.PauseTiming();
    // The summary stood on the screen at the key wait: check it counted all.
    const auto& waits = backend.waits();
    if (waits.empty() || waits.back().screen.Text(13, 33, 40) != " 32767  ") state.SkipWithError("not every record was repaired");
    updated += kRecords;
    state.ResumeTiming();
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(updated), benchmark::Counter::kIsRate);
  if (!keep) fs::remove_all(dir);
  else WriteFile(users, bytes);  // leave the file as it was before any pass
}
BENCHMARK(BM_VaskelPassAllRepaired)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
