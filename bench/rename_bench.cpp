// A rename on the largest board a 16-bit record number allows (32,767
// users): the name editor's whole command (input, index rewrite, record
// write) and the index update alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "editor/editing_frame.h"
#include "editor/handle_record_command.h"
#include "platform/console.h"
#include "platform/scripted_backend.h"
#include "shared/namecas2.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
constexpr int kUsers = 32767;
constexpr int kRenamed = 16000;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string UserName(int i) { return "User Number " + std::to_string(i); }

// A board directory with MWORK/USERS.DAT and a sorted MWORK/USERS.IDX.
struct BigBoard {
  // Builds both files in memory and writes them whole. The index gets the names as NAMECAS2
  // returns them, in record order; IndexFile is left to put them in index order.
  BigBoard() {
    dir = fs::temp_directory_path() / ("rename-bench-" + std::to_string(std::random_device{}()));
    // WriteFile creates no directories, so this has to come before the first write.
    fs::create_directories((dir / boardbuilder::kUsersFile).parent_path());
    std::vector<shared::UserRecord> users(kUsers);
    std::vector<std::string> names;
    names.reserve(kUsers);
    for (int i = 1; i <= kUsers; ++i) {
      // Records are numbered from 1 and the vector from 0, so record 16000 is users[15999].
      users[i - 1].StoreText(shared::fields::Name, UserName(i));
      names.push_back(shared::NAMECAS2(UserName(i)));
    }
    WriteFile(dir / boardbuilder::kUsersFile, boardbuilder::UserFile(users));
    WriteFile(dir / boardbuilder::kIndexFile, boardbuilder::IndexFile(names));
  }
  ~BigBoard() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

void BM_RenameCommand(benchmark::State& state) {
  BigBoard board;
  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState st(con);
  // The state is filled by hand, as no start-up runs here: entry 1 is the user file's path, entry
  // 2 the board's directory.
  st.ConfigRead = true;
  st.ConfigEntries[1] = (board.dir / "MWORK" / "USERS.DAT").string();
  st.ConfigEntries[2] = board.dir.string();
  st.UserCount = kUsers;
  // One element more than there are users, so that a record number is the subscript. All start
  // empty, which the check after the loop relies on.
  st.UserNameTable.assign(kUsers + 1, "");
  st.userFile = shared::UserFile(st.ConfigEntries[1]);
  st.CurrentRecord = kRenamed;
  // Needs userFile and CurrentRecord, both set just above.
  editor::ReadCurrentRecord(st.userFile, st);

  bool flip = false;
  for (auto _ : state) {
    // Two names in turn, so that every command really renames.
    backend.Type(flip ? "mary jones\r" : "john smith\r");
    flip = !flip;
    editor::HandleRecordCommand(st, 'N');
  }
  // Shows that at least one command stored a name, not that each did.
  if (st.UserNameTable[kRenamed].empty()) state.SkipWithError("the rename did not happen");
}
BENCHMARK(BM_RenameCommand)->Unit(benchmark::kMillisecond);

void BM_UpdateIndexEntry(benchmark::State& state) {
  BigBoard board;
  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.UserCount = kUsers;
  const std::string mwork = (board.dir / "MWORK").string();
  bool flip = false;
  for (auto _ : state) {
    std::string name = flip ? "mary jones" : "john smith";
    flip = !flip;
    // Only the index changes here; the user file keeps the record's first name.
    shared::UpdateIndexEntry(mwork, name, kRenamed, st.UserCount);
  }
  // Six bytes an entry, 32767 * 6 = 196602 in all: a rename must replace its entry, never add or
  // drop one.
  if (fs::file_size(board.dir / "MWORK" / "USERS.IDX") != static_cast<uintmax_t>(kUsers) * 6)
    state.SkipWithError("the index changed its size");
}
BENCHMARK(BM_UpdateIndexEntry)->Unit(benchmark::kMillisecond);

}  // namespace
