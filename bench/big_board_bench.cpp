// The largest board the programs can meet: 32,767 users, 9,999 file areas
// and 9,999 message conferences, every one private with its access file.
// Each step a sysop takes is timed beside cat reading the files that step
// touches, in the same run; the real programs run as children on the same
// board for their peak memory.
//
// The editor's steps run on the board in process, on a backend whose waits
// cost nothing (a DELAY would otherwise swamp every figure), and each
// iteration is one step: keys in, until the editor waits for the next key.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>

#include "big_board.h"
#include "floor_timing.h"
#include "fixer/vaskel.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "shared/user_file.h"
#include "shared/user_record.h"
#include "tools/board_builder/board_builder.h"

namespace {

using namespace bigboard;

std::vector<fs::path> InMwork(std::initializer_list<const char*> names) {
  std::vector<fs::path> out;
  for (const char* n : names) out.push_back(TheBoard().mwork() / n);
  return out;
}

// The access files of the first list page (areas 1 to 10).
std::vector<fs::path> FirstPageAccessFiles() {
  std::vector<fs::path> out;
  char name[16];
  for (int k = 1; k <= 10; ++k) {
    std::snprintf(name, sizeof name, "F%04d.USR", k);
    out.push_back(TheBoard().mwork() / name);
  }
  return out;
}

void CatLoop(benchmark::State& state, const std::vector<fs::path>& files) {
  for (auto _ : state)
    if (Cat(files).status != 0) state.SkipWithError("cat failed");
  state.counters["peak_KiB"] = static_cast<double>(Cat(files, true).peakKiB);
}

// What starting cat costs before it reads anything: part of every cat
// figure below, none of the editor's.
void BM_CatNothing(benchmark::State& state) { CatLoop(state, {"/dev/null"}); }
BENCHMARK(BM_CatNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Start-up to the first record screen ---------------------------------

void BM_StartUp(benchmark::State& state) {
  { EditorSession first; }  // the one-time backup is made before timing
  for (auto _ : state) {
    EditorSession session;  // its constructor returns at the first key wait
    state.PauseTiming();
    if (!OnScreen(session.screen(), "of 32767")) state.SkipWithError("no record screen");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatStartUpFiles(benchmark::State& state) {
  auto files = InMwork({"USERS.DAT", "FAREA.DAT", "MCONF.DAT"});
  files.push_back(TheBoard().root / "NWORK/EXTPROT.MNU");
  files.push_back(TheBoard().root / "CORBIEL.CFG");
  CatLoop(state, files);
}
BENCHMARK(BM_CatStartUpFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The record screen ----------------------------------------------------

void BM_NextRecordRedraw(benchmark::State& state) {
  EditorSession session;
  int record = 1;
  for (auto _ : state) {
    session.Press("]");
    record = record % kUsers + 1;
  }
  if (!OnScreen(session.screen(), "Record Number " + std::to_string(record) + " of 32767"))
    state.SkipWithError("the record screen does not show the record stepped to");
}
BENCHMARK(BM_NextRecordRedraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The big board with a fresh journal, or with a directory at the journal's
// name, which the editor works beside as it worked before it kept one;
// neither is left behind.
struct JournalOrNot {
  explicit JournalOrNot(bool journaled) {
    fs::remove_all(path);
    if (!journaled) fs::create_directory(path);
  }
  ~JournalOrNot() { fs::remove_all(path); }
  const fs::path path = TheBoard().mwork() / "CORBIEL.JNL";
};

// A field's change through the whole record screen: "S", a level, Enter,
// to the next key wait. Argument 1 journals it; argument 0 runs without a
// journal (JournalOrNot).
void BM_FieldChange(benchmark::State& state) {
  const JournalOrNot journal(state.range(0) != 0);
  int16_t level = 0;
  {
    EditorSession session;
    for (auto _ : state) {
      level = level == 250 ? 10 : 250;
      session.Press("S" + std::to_string(level) + "\r");
    }
  }
  shared::UserFile users((TheBoard().mwork() / "USERS.DAT").string());
  shared::UserRecord rec;
  users.ReadRecord(1, rec);
  if (rec.Get(shared::fields::SecurityLevel) != level) state.SkipWithError("the level was not written");
}
BENCHMARK(BM_FieldChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(0)->Arg(1);

void BM_CatUserFile(benchmark::State& state) { CatLoop(state, InMwork({"USERS.DAT"})); }
BENCHMARK(BM_CatUserFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A rename rewrites the whole index (32,767 entries) and the record, each
// flushed to the device; the first argument is the record renamed, the
// second as for BM_FieldChange: 1 journals it, 0 runs without a journal.
void BM_Rename(benchmark::State& state) {
  const JournalOrNot journal(state.range(1) != 0);
  {
    EditorSession session;
    if (state.range(0) != 1) session.Press("R" + std::to_string(state.range(0)) + "\r");
    bool flip = false;
    for (auto _ : state) {
      session.Press(flip ? "NZyx Bench Two\r" : "NZyx Bench One\r");
      flip = !flip;
    }
    if (!OnScreen(session.screen(), flip ? "Zyx Bench One" : "Zyx Bench Two"))
      state.SkipWithError("the rename did not happen");
  }
}
BENCHMARK(BM_Rename)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({kUsers, 0})
    ->Args({kUsers, 1});

void BM_CatUserIndex(benchmark::State& state) { CatLoop(state, InMwork({"USERS.IDX"})); }
BENCHMARK(BM_CatUserIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The private configuration menu --------------------------------------

// The first "}" of a run loads the names of all 19,998 conferences.
void BM_FirstPrivateMenu(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<EditorSession>();
    state.ResumeTiming();
    session->Press("}");
    state.PauseTiming();
    if (!OnScreen(session->screen(), "Toggle Private Access")) state.SkipWithError("no private menu");
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPrivateMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_CatDefinitionFiles(benchmark::State& state) { CatLoop(state, InMwork({"FAREA.DAT", "MCONF.DAT"})); }
BENCHMARK(BM_CatDefinitionFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of the file area list (ten entries, each read from its access
// file), then Q at the page prompt.
void BM_ListPage(benchmark::State& state) {
  EditorSession session;
  session.Press("}");
  for (auto _ : state) session.Press("PQ");
  if (!OnScreen(session.screen(), "Programming - Pascal")) state.SkipWithError("the list page is not on the screen");
}
BENCHMARK(BM_ListPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CatListPageFiles(benchmark::State& state) { CatLoop(state, FirstPageAccessFiles()); }
BENCHMARK(BM_CatListPageFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// E, F, 7: the access of record 1 to area 7 flips and is written; the list
// is drawn again from its first page, as the editor does after a change,
// and Q stops it.
void BM_Toggle(benchmark::State& state) {
  const fs::path access = TheBoard().mwork() / "F0007.USR";
  auto accessOfRecord1 = [&] {
    std::ifstream in(access, std::ios::binary);
    char b[2] = {};
    in.read(b, 2);
    return static_cast<int>(static_cast<unsigned char>(b[0]) | (static_cast<unsigned char>(b[1]) << 8));
  };
  const int before = accessOfRecord1();
  EditorSession session;
  session.Press("}");
  for (auto _ : state) session.Press("EF7\rQ");
  const int after = accessOfRecord1();
  if ((state.iterations() % 2 == 0) != (after == before)) state.SkipWithError("the access was not toggled each time");
}
BENCHMARK(BM_Toggle)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CatToggleFiles(benchmark::State& state) { CatLoop(state, FirstPageAccessFiles()); }
BENCHMARK(BM_CatToggleFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The fixer ------------------------------------------------------------

// A copy of the board's user file, fresh before each pass, so that every
// pass repairs the same records.
struct FixerBoard {
  FixerBoard() {
    fs::create_directories(dir / "MWORK");
    fs::copy_file(TheBoard().mwork() / "USERS.DAT", pristine, fs::copy_options::overwrite_existing);
  }
  ~FixerBoard() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Refresh() const { fs::copy_file(pristine, dir / "MWORK/USERS.DAT", fs::copy_options::overwrite_existing); }
  fs::path dir = TheBoard().root / "FIXER";
  fs::path pristine = TheBoard().root / "USERS.PRISTINE";
};

void BM_FixerPass(benchmark::State& state) {
  FixerBoard board;
  for (auto _ : state) {
    state.PauseTiming();
    board.Refresh();
    platform::ScriptedBackend backend;
    platform::Console con(backend, platform::EndOfInput::PressEnter);
    state.ResumeTiming();
    try {
      fixer::RunFixer(con, board.dir.string());
    } catch (const platform::ProgramExit& e) {
      if (e.status != 0) state.SkipWithError("the fixer ended on a fatal screen");
    }
  }
}
BENCHMARK(BM_FixerPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The real programs, whole process, beside their floors ---------------
//
// Each iteration times the program as a child process and then, in the
// same iteration, its floor spawned the same way; the benchmark's time is
// the program's, and the counters give the floor's mean and how many times
// the floor the program takes. Both run under the same load, one after the
// other, so the ratio holds where the absolute figures move.

// corbiel without a terminal to its first key wait, where the end of its
// input ends it: start-up, both passes over the users, the first record
// screen. The backup is made before timing. Floor: cat of USERS.DAT twice,
// the two passes' reading and nothing else.
void BM_CorbielToFirstKeyWait(benchmark::State& state) {
  const fs::path root = TheBoard().root;
  const std::string corbiel = (BuildDir() / "corbiel").string();
  const std::string users = (TheBoard().mwork() / "USERS.DAT").string();
  auto program = [&] { return RunSpawned({corbiel}, root).status == 0; };
  auto floor = [&] { return RunSpawned({"cat", users, users}, root).status == 0; };
  if (!program()) state.SkipWithError("corbiel did not start");
  TimeBesideFloor(state, program, floor, "corbiel did not end with status 0", "cat failed");
}
BENCHMARK(BM_CorbielToFirstKeyWait)->Unit(benchmark::kMillisecond)->UseManualTime();

// vaskel over a copy of the user file in which every record needs its
// call count repaired: every record is read, written and flushed. Each pass
// gets a fresh copy, flushed before timing so that the pass does not pay
// for it. Floor: cp of the same file to a new one and sync of that file.
void BM_VaskelAllRepaired(benchmark::State& state) {
  const fs::path dir = TheBoard().root / "FIXALL";
  const fs::path pristine = TheBoard().root / "USERS.ALLBAD";
  const fs::path users = dir / "MWORK/USERS.DAT";
  const fs::path copy = dir / "COPY.DAT";
  fs::create_directories(dir / "MWORK");
  {
    std::ifstream in(TheBoard().mwork() / "USERS.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + shared::UserRecord::kSize <= bytes.size(); at += shared::UserRecord::kSize) {
      auto count = static_cast<int16_t>(-static_cast<int>((at / shared::UserRecord::kSize) % 100));
      boardbuilder::Put16(bytes, at + static_cast<size_t>(shared::fields::CallCount.offset), count);
    }
    std::ofstream(pristine, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string vaskel = (BuildDir() / "vaskel").string();
  auto refresh = [&] {
    fs::copy_file(pristine, users, fs::copy_options::overwrite_existing);
    fs::remove(copy);
    int fd = ::open(users.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
  };
  auto program = [&] { return RunSpawned({vaskel, dir.string()}, dir).status == 0; };
  auto floor = [&] {
    return RunSpawned({"cp", pristine.string(), copy.string()}, dir).status == 0 &&
           RunSpawned({"sync", copy.string()}, dir).status == 0;
  };
  TimeBesideFloor(state, program, floor, "vaskel did not end with status 0", "cp or sync failed", refresh);
  // Every record was repaired: a second pass finds nothing to do, and the
  // file holds no call count below 1.
  std::ifstream in(users, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t at = 0; at + shared::UserRecord::kSize <= bytes.size(); at += shared::UserRecord::kSize)
    if (bytes[at + 135] != 1 || bytes[at + 136] != 0) {
      state.SkipWithError("a record was left unrepaired");
      break;
    }
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::remove(pristine, ec);
}
BENCHMARK(BM_VaskelAllRepaired)->Unit(benchmark::kMillisecond)->UseManualTime();

// --- The real programs: peak memory ---------------------------------------

void Report(benchmark::State& state, const ChildRun& run) {
  if (run.status != 0) state.SkipWithError("the program did not end with status 0");
  state.counters["peak_KiB"] = static_cast<double>(run.peakKiB);
  state.counters["cpu_ms"] = run.cpuSeconds * 1000.0;
}

// corbiel without a terminal, keys from a file: twenty records forward, the
// private menu with its first load, a list page, two toggles (so the board
// is left as it was), back, and the end of the keys quits. Its DELAYs
// really wait here, so the wall time means little; cpu_ms is its work.
void BM_CorbielPeakMemory(benchmark::State& state) {
  const fs::path keys = TheBoard().root / "bench-keys.txt";
  std::ofstream(keys, std::ios::binary) << std::string(20, ']') << "}PQEF7\rQEF7\rQ{";
  ChildRun run;
  for (auto _ : state) run = RunChild({(BuildDir() / "corbiel").string()}, TheBoard().root, keys);
  Report(state, run);
  // The floor: what a process that only reads the user file holds.
  state.counters["cat_peak_KiB"] = static_cast<double>(Cat({TheBoard().mwork() / "USERS.DAT"}, true).peakKiB);
}
BENCHMARK(BM_CorbielPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// vaskel on a fresh copy of the user file; the end of input answers its key.
void BM_VaskelPeakMemory(benchmark::State& state) {
  FixerBoard board;
  ChildRun run;
  for (auto _ : state) {
    state.PauseTiming();
    board.Refresh();
    state.ResumeTiming();
    run = RunChild({(BuildDir() / "vaskel").string(), board.dir.string()}, TheBoard().root);
  }
  Report(state, run);
}
BENCHMARK(BM_VaskelPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
