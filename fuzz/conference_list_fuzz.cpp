// FAREA.DAT and MCONF.DAT of any bytes, measured at start-up and loaded
// and listed by the private menu: a file holding no record stops start-up
// at its fatal screen, any other reaches the record screen; the lists show
// only conferences the file marks private, by their number and name, with
// the state of their access files, and no file changes unless a toggle
// changed one Access field.
#include <cstdint>
#include <string>

#include "shared/number_format.h"
#include "support/board.h"
#include "support/board_rules.h"
#include "support/checks.h"
#include "support/session.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const Files& b = DefaultBoard();
  std::string areas = b.at(kFileAreasFile);
  std::string confs = b.at(kMsgConfsFile);
  WriteSeedsIfAsked({JoinParts({areas, confs, "P  R  "}), JoinParts({areas.substr(0, 700), confs.substr(0, 250), "PR"}),
                     JoinParts({FileAreaBytes({{1, "Only"}}), MsgConfBytes({{0, "Public"}}), "PR"}),
                     JoinParts({"", confs, "P"}), JoinParts({areas, std::string(40, '\1'), "R E7\r"}),
                     JoinParts({areas, confs, "EF3\rR"})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitParts(data, size, 3);
  // A few keys page through any list; thousands would only slow the run,
  // each key costing a look at every file of the board.
  if (parts[2].size() > 64) parts[2].resize(64);
  Files board = DefaultBoard();
  board[kFileAreasFile] = parts[0];
  board[kMsgConfsFile] = parts[1];
  ResetTo(board);

  BoardWatch watch(board);
  ListJudge lists;
  SessionEnd end = RunSession("NOPROTO", "}" + parts[2], [&](editor::EditorState& st) {
    watch.Step(st);
    lists.Look(st.con.screen(), watch.last(), watch.version(), st.CurrentRecord);
  });
  bool counted = shared::RoundedCount(static_cast<int64_t>(parts[0].size()), 512) > 0 &&
                 shared::RoundedCount(static_cast<int64_t>(parts[1].size()), 100) > 0;
  if (counted)
    Require(end.reachedRecordScreen, "start-up refused conference files that hold records");
  else
    Require(!end.reachedRecordScreen && end.status == 1, "start-up took a conference file of no records");
  return 0;
}
