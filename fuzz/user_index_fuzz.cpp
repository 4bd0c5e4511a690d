// USERS.IDX of any bytes and the rename that rewrites it: every entry is
// kept (the renamed record's first one with the key of the new name, a new
// one when the record had none), in the board's order, a torn last entry
// at the end; the file keeps its permission bits, nothing is left beside
// it, and a board without an index gets none.
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/editor_state.h"
#include "platform/errors.h"
#include "platform/scripted_backend.h"
#include "shared/namecas2.h"
#include "shared/user_index.h"
#include "support/board.h"
#include "support/board_rules.h"
#include "support/checks.h"

using namespace fuzzsupport;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Files& board = DefaultBoard();
  std::string idx = board.at(kIndexFile);
  WriteSeedsIfAsked({JoinParts({idx, "Dana Fell", std::string("\x03\x00\x06\x00\x00", 5)}),
                     JoinParts({idx, "ZED QUORN", std::string("\x05\x00\x06\x00\x00", 5)}),
                     JoinParts({idx + "abc", "bo tran", std::string("\x01\x00\x06\x00\x00", 5)}),
                     JoinParts({"", "Nobody", std::string("\x00\x00\x01\x00\x00", 5)}),
                     JoinParts({idx, "Alma Vesk", std::string("\x00\x00\x06\x00\x01", 5)})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitParts(data, size, 3);
  const std::string& before = parts[0];
  std::string params = parts[2];
  params.resize(5, '\0');
  auto u16 = [&](int at) { return static_cast<uint8_t>(params[at]) | static_cast<uint8_t>(params[at + 1]) << 8; };
  auto userCount = static_cast<int16_t>(1 + u16(2) % 32767);
  auto record = static_cast<int16_t>(1 + u16(0) % userCount);
  bool noIndex = params[4] & 1;

  Files files;
  files["Board/MWORK/.keep"] = "";
  if (!noIndex) files[kIndexFile] = before;
  ResetTo(files);
  fs::path host = fs::path(SandboxDir()) / kIndexFile;
  if (!noIndex) fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.UserCount = userCount;
  std::string name = parts[1];
  try {
    shared::UpdateIndexEntry(kMworkDos, name, record, st.UserCount);
  } catch (const platform::RunTimeError& e) {
    Fail("the rename failed with run-time error " + std::to_string(e.number()));
  }
  Require(name == shared::NAMECAS2(parts[1]), "the rename did not give the name its case");

  Files after = Snapshot();
  if (noIndex) {
    Require(after == files, "a board without an index got one");
    return 0;
  }
  Require(after.size() == files.size(), "the rename left a file beside the index");
  RequireIndexRewrite(before, after.at(kIndexFile), record, shared::CRC32STR(name), userCount);
  Require(fs::status(host).permissions() == (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read),
          "the index lost its permission bits");
  return 0;
}
