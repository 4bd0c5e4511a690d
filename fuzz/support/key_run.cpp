#include "support/key_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "support/board.h"
#include "support/board_rules.h"
#include "support/checks.h"

namespace fuzzsupport {

namespace {

// What start-up reads of a board: every file but the access files, which
// only the lists and the toggle open. Boards that differ only in those
// start alike.
Files StartupView(const Files& board) {
  Files view;
  for (const auto& [rel, bytes] : board)
    if (!IsAccessFile(rel)) view.emplace(rel, bytes);
  return view;
}

// StartupView(board) == view, without making the view of board.
bool StartsAs(const Files& board, const Files& view) {
  auto v = view.begin();
  for (const auto& [rel, bytes] : board) {
    if (IsAccessFile(rel)) continue;
    if (v == view.end() || !SameBytes(v->first, rel) || !SameBytes(v->second, bytes)) return false;
    ++v;
  }
  return v == view.end();
}

// One start-up for each command line and board, made the first time an
// input asks for it on the sandbox as ResetTo has just written it.
const StartedEditor& StartedOn(const Files& board, const std::string& commandLine) {
  struct Started {
    Files view;
    StartedEditor editor;
  };
  static auto* known = new std::map<std::string, Started>;
  auto it = known->find(commandLine);
  if (it != known->end() && StartsAs(board, it->second.view)) return it->second.editor;
  Files view = StartupView(board);
  StartedEditor editor = StartOnce(commandLine);
  // Judged here, since no key-stream run sees it: the backup is there
  // already, so start-up has nothing to write.
  Require(BoardChanges().none(), "start-up changed the board's files");
  auto& slot = (*known)[commandLine];
  slot = {std::move(view), std::move(editor)};
  return slot.editor;
}

}  // namespace

SessionEnd CheckedKeyRun(const Files& board, uint8_t flags, std::string_view keys) {
  ResetTo(board);
  const StartedEditor& started = StartedOn(board, CommandLineOf(flags));
  BoardWatch watch(board);
  ListJudge lists;
  SessionEnd end = RunScreensSession(started, keys, [&](editor::EditorState& st) {
    watch.Step(st);
    lists.Look(st.con.screen(), watch.last(), watch.version(), st.CurrentRecord);
  });
  if (std::getenv("CORBIEL_FUZZ_VERBOSE")) {
    // What a run did, for a person checking that a seed reaches its aim.
    std::fprintf(stderr, "status %d, keys ran out: %d, run-time error %d\n", end.status, end.inputEnded,
                 end.runTimeError);
    for (const auto& [rel, bytes] : watch.last()) {
      auto was = board.find(rel);
      if (was == board.end() || was->second != bytes) std::fprintf(stderr, "  changed: %s\n", rel.c_str());
    }
  }
  Require(::access((SandboxDir() + "/" + kLockFile).c_str(), F_OK) != 0, "the editor's lock file outlived its run");
  Require(end.runTimeError == 0, "a run-time error reached the top on a sound board");
  Require(end.reachedRecordScreen, "a sound board did not reach the record screen");
  return end;
}

}  // namespace fuzzsupport
