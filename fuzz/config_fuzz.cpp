// CORBIEL.CFG of any bytes: entries 1 to 15 are its lines without their
// line ends and nothing else is an entry; a board path joins the main
// directory with exactly one separator; start-up on what the file names
// ends at the record screen or at a fatal screen, writing nothing but the
// one backup of the user file.
#include <cstdint>
#include <string>

#include "editor/config.h"
#include "editor/editor_state.h"
#include "platform/scripted_backend.h"
#include "support/board.h"
#include "support/board_rules.h"
#include "support/checks.h"
#include "support/session.h"

using namespace fuzzsupport;

namespace {

// The paths must stay inside the sandbox: drive F: or relative to it, and
// never upwards.
bool InsideSandbox(const std::string& path) {
  if (path.find("..") != std::string::npos) return false;
  return path.empty() || (path[0] != '\\' && path[0] != '/');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteSeedsIfAsked({DefaultBoard().at(kConfigFile), "BOARD\\MWORK\\USERS.DAT\nboard\n",
                     "f:\\board\\mwork\\users.dat\r\nF:\\BOARD/\r\nextra\r\n", "F:\\BOARD\\MWORK\\FAREA.DAT\r\nF:\\BOARD\r\n",
                     "\r\n\r\n", "users.dat\x1a\r\nF:\\BOARD\r\n", "F:\\BOARD\\MWORK\\USERS.DAT\r\nG:\\BOARD\r\n"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string config(reinterpret_cast<const char*>(data), size);
  Files board = DefaultBoard();
  board[kConfigFile] = config;
  ResetTo(board);

  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState probe(con);
  for (int n = 0; n <= 16; ++n) {
    std::string entry = editor::ConfigLine(probe, n);
    if (n < 1 || n > 15) Require(entry.empty(), "an entry outside 1..15");
    Require(entry.find('\n') == std::string::npos, "an entry kept its line end");
    Require(entry.size() <= config.size(), "an entry longer than the file");
  }
  std::string main = editor::ConfigLine(probe, 2);
  std::string joined = editor::BbsPath(probe, "MWORK\\FAREA.DAT");
  bool ends = !main.empty() && (main.back() == '\\' || main.back() == '/');
  Require(joined == main + (ends ? "" : "\\") + "MWORK\\FAREA.DAT", "a board path not joined by one separator");
  if (!InsideSandbox(editor::ConfigLine(probe, 1)) || !InsideSandbox(main)) return -1;

  BoardWatch watch(board);
  SessionEnd end = RunSession("NOPROTO", "", [&](editor::EditorState& st) { watch.Step(st); });
  Require(end.status == 0 || end.status == 1, "start-up ended with a status of neither kind");
  Require(end.status == 1 || end.inputEnded, "start-up ended without a screen of either kind");
  return 0;
}
