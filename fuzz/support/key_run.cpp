#include "support/key_run.h"

#include <cstdio>
#include <cstdlib>

#include "support/board_rules.h"
#include "support/checks.h"

namespace fuzzsupport {

SessionEnd CheckedKeyRun(const Files& board, uint8_t flags, std::string_view keys) {
  ResetTo(board);
  BoardWatch watch(board);
  ListJudge lists;
  SessionEnd end = RunSession(CommandLineOf(flags), keys, [&](editor::EditorState& st) {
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
  Require(end.runTimeError == 0, "a run-time error reached the top on a sound board");
  Require(end.reachedRecordScreen, "a sound board did not reach the record screen");
  return end;
}

}  // namespace fuzzsupport
