// corbiel's start-up on a board of 32,767 users, from the first step to the
// first record screen (the record screen's name pass included), with the
// one-time backup and without it; beside it, reading the user file twice
// with cat, as a floor set by the file system.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "shared/user_record.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kUsers = 32767;

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct BenchBoard {
  BenchBoard() {
    root = fs::temp_directory_path() / ("corbiel-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const char protocols[] = {'X', 'K', 'Y', 'G', 'Z', 0, 'Q'};
    std::vector<shared::UserRecord> users(kUsers);
    for (int i = 1; i <= kUsers; ++i) {
      shared::UserRecord& rec = users[i - 1];
      rec.StoreText(shared::fields::Name, "User Number " + std::to_string(i));
      rec.StoreText(shared::fields::Password, "Secret");
      rec.Set(shared::fields::CallCount, 5);
      rec.Set(shared::fields::Protocol, protocols[i % 7]);
    }
    namespace bb = boardbuilder;
    WriteFile(root / bb::kUsersFile, bb::UserFile(users));
    // Twenty public conferences of each kind, all of them zeros.
    const std::vector<bb::Conference> empty(20, bb::Conference{0, ""});
    WriteFile(root / bb::kFileAreasFile, bb::DefinitionFile(bb::Kind::FileArea, empty));
    WriteFile(root / bb::kMsgConfsFile, bb::DefinitionFile(bb::Kind::MsgConf, empty));
    WriteFile(root / bb::kMenuFile, "Q Quick Transfer,Q,1\r\nH HS/Link,H,2\r\n");
    WriteFile(root / bb::kConfigFile, bb::ConfigFile((root / bb::kUsersFile).string(), root.string()));
  }
  ~BenchBoard() { fs::remove_all(root); }
  fs::path root;
};

BenchBoard& Board() {
  static BenchBoard board;
  return board;
}

// No keys: the record screen's first key wait ends the run as a quit.
void StartOnce() {
  platform::ScriptedBackend backend;
  platform::Console con(backend);
  int status = editor::RunEditorMain(con, "");
  if (status != 0 || backend.waits().empty()) std::abort();
}

void BM_StartUpWithBackup(benchmark::State& state) {
  fs::path old = fs::current_path();
  fs::current_path(Board().root);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(Board().root / boardbuilder::kBackupFile);
    state.ResumeTiming();
    StartOnce();
  }
  fs::current_path(old);
}

void BM_StartUpWithoutBackup(benchmark::State& state) {
  fs::path old = fs::current_path();
  fs::current_path(Board().root);
  StartOnce();  // leaves the backup in place
  for (auto _ : state) StartOnce();
  fs::current_path(old);
}

void BM_CatUserFileTwice(benchmark::State& state) {
  std::string users = (Board().root / "MWORK/USERS.DAT").string();
  std::string cmd = "cat '" + users + "' '" + users + "' >/dev/null";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) std::abort();
}

}  // namespace

BENCHMARK(BM_StartUpWithBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpWithoutBackup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatUserFileTwice)->Unit(benchmark::kMillisecond);
