// What the terminal backend sends to the terminal: the bytes of a record
// screen redrawn for the next record ("]") on a demo board, and a pass that
// prints a counter for each of 32,767 records, both rendered into a file as
// an xterm-256color of 80 x 25.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "platform/terminal_backend.h"

namespace {

namespace fs = std::filesystem;

// The record screens of a demo board's first records, as the editor drew
// them at its key waits while "]" moved on from record to record.
std::vector<platform::Screen> RecordScreens() {
  fs::path mkboard = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "mkboard";
  fs::path board = fs::temp_directory_path() / ("corbiel-redraw-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::remove_all(board);
  std::string cmd = "'" + mkboard.string() + "' '" + board.string() + "' --users 40 >/dev/null";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "cannot make a demo board with %s\n", mkboard.c_str());
    std::abort();
  }
  fs::path old = fs::current_path();
  fs::current_path(board);
  platform::ScriptedBackend backend;
  backend.Type(std::string(20, ']'));
  platform::Console con(backend);
  editor::RunEditorMain(con, "");
  fs::current_path(old);
  fs::remove_all(board);
  std::vector<platform::Screen> screens;
  for (const auto& wait : backend.waits())
    if (wait.kind == platform::ScriptedBackend::Wait::Key) screens.push_back(wait.screen);
  if (screens.size() < 21) std::abort();
  screens.resize(21);  // the last wait met the end of the keys
  // Each step must have shown another record, not the same one again.
  for (size_t i = 1; i < screens.size(); ++i) {
    int differing = 0;
    for (int r = 1; r <= platform::kRows; ++r)
      for (int c = 1; c <= platform::kCols; ++c) differing += !(screens[i].at(r, c) == screens[i - 1].at(r, c));
    if (differing < 10) {
      std::fprintf(stderr, "record screen %zu differs from the one before in %d cells only\n", i, differing);
      std::abort();
    }
  }
  return screens;
}

struct Terminal {
  Terminal() : out(std::tmpfile()), in(std::tmpfile()) {
    platform::TerminalBackend::Options options;
    options.in = in;
    options.out = out;
    options.term = "xterm-256color";
    options.rows = 25;
    options.cols = 80;
    options.leaveFinalScreen = false;
    backend = std::make_unique<platform::TerminalBackend>(options);
  }
  ~Terminal() {
    backend.reset();
    std::fclose(out);
    std::fclose(in);
  }
  long Bytes() {
    std::fflush(out);
    std::fseek(out, 0, SEEK_END);
    return std::ftell(out);
  }
  std::FILE* out;
  std::FILE* in;
  std::unique_ptr<platform::TerminalBackend> backend;
};

void BM_NextRecordRedraw(benchmark::State& state) {
  static const std::vector<platform::Screen> screens = RecordScreens();
  Terminal term;
  term.backend->Show(screens[0]);
  long firstDraw = term.Bytes();
  long sent = 0;
  long redraws = 0;
  size_t i = 0;
  for (auto _ : state) {
    long before = term.Bytes();
    term.backend->Show(screens[i + 1]);
    sent += term.Bytes() - before;
    ++redraws;
    i = (i + 1) % (screens.size() - 1);
    if (i == 0) {
      state.PauseTiming();
      term.backend->Show(screens[0]);
      state.ResumeTiming();
    }
  }
  state.counters["bytes_per_redraw"] = static_cast<double>(sent) / static_cast<double>(redraws);
  state.counters["bytes_first_draw"] = static_cast<double>(firstDraw);
}

void BM_CounterPass32767(benchmark::State& state) {
  long sent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto term = std::make_unique<Terminal>();
    platform::Console con(*term->backend);
    con.Cls();
    long before = term->Bytes();
    state.ResumeTiming();
    for (int i = 1; i <= 32767; ++i) {
      con.Locate(15, 45);
      con.Print(std::to_string(i));
    }
    term->backend->Show(con.screen());
    state.PauseTiming();
    sent += term->Bytes() - before;
    term.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_sent"] = static_cast<double>(sent) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_NextRecordRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CounterPass32767)->Unit(benchmark::kMillisecond);
