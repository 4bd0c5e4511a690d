// What the journal costs on the largest board (32,767 users): a field's
// write and a rename with and without their entry (argument 1: journaled),
// and history of a full journal beside a plain read of the same file; then
// boardusers' history and undo of that journal as whole processes, each
// beside cat of the journal into /dev/null in the same iteration.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "admin/commands.h"
#include "floor_timing.h"
#include "users_board.h"
#include "platform/byte_file.h"
#include "shared/journal.h"
#include "shared/user_file.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace {

namespace fs = std::filesystem;
constexpr int kUsers = 32767;
constexpr int kChanged = 16000;

// The largest board of the boardusers benchmarks, with its journal.
struct BigBoard {
  const boardusersbench::UsersBoard& b = boardusersbench::TheUsersBoard();
  fs::path dir = b.root;
  std::string users() const { return b.users().string(); }
  shared::BoardFiles files() const { return shared::BoardFiles(shared::BoardPaths(dir.string()), users()); }
};

// The board's user file, with its journal in use when journaled.
struct Writer {
  Writer(const BigBoard& board, bool journaled)
      : file(board.users()), journal(shared::Journal::Open(board.files(), "bench", shared::ChangeKind::Field, {})) {
    if (journaled) inUse.emplace(journal);
  }
  shared::UserFile file;
  shared::Journal journal;
  std::optional<shared::JournalInUse> inUse;
};

void BM_FieldWrite(benchmark::State& state) {
  BigBoard board;
  Writer w(board, state.range(0) != 0);
  shared::UserFile& file = w.file;
  shared::UserRecord rec;
  file.ReadRecord(kChanged, rec);
  int16_t level = 10;
  for (auto _ : state) {
    rec.Set(shared::fields::SecurityLevel, level = static_cast<int16_t>(level == 10 ? 250 : 10));
    file.WriteRecord(kChanged, rec);
  }
}
BENCHMARK(BM_FieldWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rename(benchmark::State& state) {
  BigBoard board;
  Writer w(board, state.range(0) != 0);
  shared::UserFile& file = w.file;
  const std::string mwork = (board.dir / "MWORK").string();
  shared::UserRecord rec;
  file.ReadRecord(kChanged, rec);
  bool flip = false;
  for (auto _ : state) {
    std::string name = flip ? "Mary Jones" : "John Smith";
    flip = !flip;
    shared::UserRecord renamed = rec;
    renamed.StoreText(shared::fields::Name, name);
    const shared::RenamedRecord change{rec, renamed};
    shared::UpdateIndexEntry(mwork, name, kChanged, kUsers, &change);
    file.WriteRecord(kChanged, renamed);
    rec = renamed;
  }
}
BENCHMARK(BM_Rename)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A journal of field changes up to its default bound, written whole.
void FillJournal(const BigBoard& board) {
  std::string bytes = shared::EncodeJournalHeader(shared::BoardName(shared::BoardPaths(board.dir.string())));
  shared::UserRecord before, after;
  before.StoreText(shared::fields::Name, "A User");
  after = before;
  for (uint64_t id = 1; bytes.size() < static_cast<size_t>(shared::kDefaultJournalBytes) - 1024; ++id) {
    shared::JournalEntry e;
    e.id = id;
    e.time = 1798761600 + static_cast<int64_t>(id);
    e.kind = shared::ChangeKind::Field;
    e.program = "corbiel";
    e.account = "sysop";
    e.record = static_cast<int64_t>(id % kUsers) + 1;  // any record: history words each from its bytes
    after.Set(shared::fields::SecurityLevel, static_cast<int16_t>(id % 300));
    e.files.push_back(shared::RecordChange(e.record, before, after));
    bytes += shared::EncodeEntry(e);
    before = after;
  }
  std::ofstream out(board.dir / "MWORK" / "CORBIEL.JNL", std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_HistoryOfAFullJournal(benchmark::State& state) {
  BigBoard board;
  FillJournal(board);
  boardusers::Board b{board.users(), board.dir.string()};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (boardusers::RunHistory(b, {}, out, err) != 0) state.SkipWithError("history failed");
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_HistoryOfAFullJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same journal read whole, as cat reads it.
void BM_ReadAFullJournal(benchmark::State& state) {
  BigBoard board;
  FillJournal(board);
  const std::string path = (board.dir / "MWORK" / "CORBIEL.JNL").string();
  for (auto _ : state) {
    platform::ByteFile file = platform::ByteFile::OpenForReadingIfThere(path);
    benchmark::DoNotOptimize(file.ReadAll().size());
  }
}
BENCHMARK(BM_ReadAFullJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

// boardusers with args on the board of a full journal, the whole process
// beside cat of the journal. The journal's made-up entries change bytes
// the board does not hold, so an undo is given a real change to take back:
// before each of its iterations (untimed), a set of one user's level.
void BM_JournalCommand(benchmark::State& state, std::vector<std::string> args, bool setBefore) {
  BigBoard board;
  FillJournal(board);
  const std::string journal = (board.dir / "MWORK" / "CORBIEL.JNL").string();
  const std::vector<std::string> command{(bigboard::BuildDir() / "boardusers").string(), "--board", board.dir.string()};
  int level = 0;
  auto set = [&] {
    std::vector<std::string> argv = command;
    level = level == 77 ? 78 : 77;
    argv.insert(argv.end(), {"set", std::to_string(kChanged), "security_level=" + std::to_string(level)});
    if (bigboard::RunSpawned(argv, board.dir).status != 0) state.SkipWithError("the set before the undo failed");
  };
  std::vector<std::string> argv = command;
  argv.insert(argv.end(), args.begin(), args.end());
  auto program = [&] { return bigboard::RunSpawned(argv, board.dir).status == 0; };
  auto cat = [&] { return bigboard::RunSpawned({"cat", journal}, board.dir).status == 0; };
  const char* failed = "boardusers failed on the full journal";
  if (setBefore) set();
  if (!program()) state.SkipWithError(failed);
  bigboard::TimeBesideFloor(state, program, cat, failed, "cat of the journal failed",
                            setBefore ? std::function<void()>(set) : std::function<void()>());
}
BENCHMARK_CAPTURE(BM_JournalCommand, History, std::vector<std::string>{"history"}, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_JournalCommand, HistoryJson, std::vector<std::string>{"history", "--format", "json"}, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_JournalCommand, UndoLast, std::vector<std::string>{"undo", "--last", "1"}, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
