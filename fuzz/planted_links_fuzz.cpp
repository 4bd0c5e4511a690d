// Symbolic links planted at every name the editor creates: the backup
// MWORK\USRS.DAT, the temporary names of the backup and of the index
// rewrite, and USERS.IDX itself, before the start or during the "Backing
// Up" wait, leading to a file of the sysop's, to nothing, or to a
// directory. Judged against the same keys on the board without the links:
// no link is followed and nothing is created through one (every file and
// directory the links lead to is as it was), every link stays, and apart
// from what a link takes the place of the board ends as it does without
// them. A linked USERS.IDX is the one link a rename may follow, and only by
// the rule for links on the way to a file that is written: the running
// account's own link is followed, and the file it leads to is rewritten as
// the index itself would be; a link of another account of the board's
// group (the input's top bit makes every link one) is not, and a rename
// through it ends on error 70 with nothing written anywhere.
//
// Input: which links (bits below), where they lead, then the keys.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/board.h"
#include "support/checks.h"
#include "support/sandbox.h"
#include "support/session.h"
#include "support/tree.h"

using namespace fuzzsupport;

namespace {

// Which links an input plants, by bit.
constexpr int BackupBefore = 1;          // USRS.DAT before the start
constexpr int BackupDuringWait = 2;      // USRS.DAT while "Backing Up" is shown
constexpr int BackupTempBefore = 4;      // the backup's temporary names before the start
constexpr int BackupTempDuringWait = 8;  // ... and during the wait
constexpr int IndexTempBefore = 16;      // the index's temporary names
constexpr int IndexTempDuringWait = 32;
constexpr int IndexItself = 64;  // USERS.IDX a link to a copy of the index elsewhere
constexpr int ForeignLinks = 128;  // every link another account's, not the running one's

// Another member of the board's group, who may write in its directories.
constexpr uid_t kOtherAccount = 4002;
constexpr gid_t kBoardGroup = 4321;

// Files of the sysop's outside the board, and the places links lead to.
constexpr const char* kVictim = "ELSEWHERE/sysop.txt";
constexpr const char* kNowhere = "ELSEWHERE/nothing-here";
constexpr const char* kSomeDir = "ELSEWHERE/dir";
constexpr const char* kIndexElsewhere = "ELSEWHERE/USERS.IDX";
constexpr size_t kMaxKeys = 48;

// The temporary names a rewrite of `name` tries first: the name, ".tmp",
// this process's number, "-" and the attempt.
std::vector<std::string> TempNames(const std::string& rel) {
  std::vector<std::string> out;
  for (int attempt = 0; attempt < 3; ++attempt)
    out.push_back(rel + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt));
  return out;
}

std::string LinkTarget(uint8_t where) {
  const char* to[] = {kVictim, kNowhere, kSomeDir};
  return SandboxDir() + "/" + to[where % 3];
}

void PlantLink(const std::string& rel, const std::string& to, bool foreign) {
  std::string path = SandboxDir() + "/" + rel;
  unlink(path.c_str());  // a file the program made already: the link takes its name
  Require(symlink(to.c_str(), path.c_str()) == 0, "cannot plant a link");
  if (foreign) Require(lchown(path.c_str(), kOtherAccount, kBoardGroup) == 0, "cannot give the link away");
}

struct Run {
  SessionEnd end;
  Tree tree;
  std::vector<std::string> links;  // where links were planted
};

Run RunWith(const Files& board, uint8_t plants, uint8_t where, std::string_view keys) {
  ResetTo(board);
  Run run;
  std::string to = LinkTarget(where);
  const bool foreign = plants & ForeignLinks;
  auto plant = [&](int mask, const std::vector<std::string>& names) {
    if (!(plants & mask)) return;
    for (const std::string& rel : names) {
      PlantLink(rel, to, foreign);
      run.links.push_back(rel);
    }
  };
  auto plantAll = [&](bool duringWait) {
    plant(duringWait ? BackupDuringWait : BackupBefore, {kBackupFile});
    plant(duringWait ? BackupTempDuringWait : BackupTempBefore, TempNames(kBackupFile));
    plant(duringWait ? IndexTempDuringWait : IndexTempBefore, TempNames(kIndexFile));
  };
  plantAll(false);
  if (plants & IndexItself) {
    // A dangling one when the input says the links lead nowhere.
    std::string target = SandboxDir() + "/" + (where % 3 == 1 ? kNowhere : kIndexElsewhere);
    PlantLink(kIndexFile, target, foreign);
    run.links.push_back(kIndexFile);
  }
  bool waited = false;
  run.end = RunSession(CommandLineOf(0), keys, [](editor::EditorState& st) { RequireScreenInBounds(st.con.screen()); },
                       [&] {
                         if (!waited) plantAll(true);
                         waited = true;
                       });
  run.tree = TreeOf();
  return run;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<std::string> seeds;
  for (int plants : {BackupBefore, BackupDuringWait, BackupTempBefore, BackupTempDuringWait, IndexTempBefore,
                     IndexTempDuringWait, IndexItself, IndexItself | BackupDuringWait, IndexItself | ForeignLinks,
                     IndexItself | IndexTempDuringWait | ForeignLinks})
    for (char where = 0; where < 3; ++where) seeds.push_back(std::string{static_cast<char>(plants), where} + "NAlma Vesk II\r");
  WriteSeedsIfAsked(seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint8_t plants = data[0];
  // Only root may make a link that is another account's.
  if ((plants & ForeignLinks) && geteuid() != 0) return 0;
  uint8_t where = data[1];
  std::string_view keys(reinterpret_cast<const char*>(data) + 2, std::min(size - 2, kMaxKeys));

  // No backup yet, so that start-up makes one and waits.
  Files board = DefaultBoard();
  board.erase(kBackupFile);
  board[kVictim] = "the sysop's own file\n";
  board[kSomeDir + std::string("/keep")] = "";
  board[kIndexElsewhere] = board.at(kIndexFile);

  Run linked = RunWith(board, plants, where, keys);
  Run plain = RunWith(board, 0, where, keys);
  const bool foreign = plants & ForeignLinks;

  bool indexDangles = (plants & IndexItself) && where % 3 == 1;
  for (const std::string& rel : linked.links) {
    std::string to = rel == kIndexFile ? SandboxDir() + "/" + (indexDangles ? kNowhere : kIndexElsewhere) : LinkTarget(where);
    Require(linked.tree[rel] == "link:" + to, "a planted link was removed or replaced: " + rel);
  }
  // What the links lead to, and everything beside it, as it was; a linked
  // index is rewritten where the link leads, as the plain run rewrote it.
  Tree expected = plain.tree;
  for (const std::string& rel : linked.links) expected[rel] = linked.tree[rel];
  if ((plants & IndexItself) && !indexDangles && !foreign) expected[kIndexElsewhere] = plain.tree[kIndexFile];
  auto elsewhere = [](const Tree& t) {
    Tree out;
    for (const auto& [rel, what] : t)
      if (rel.rfind("ELSEWHERE", 0) == 0) out[rel] = what;
    return out;
  };
  Require(elsewhere(linked.tree) == elsewhere(expected),
          "a link was followed: the files it leads to changed:" + Differences(elsewhere(linked.tree), elsewhere(expected)));
  // A link to nowhere in the place of the index leaves the rename without
  // an index to rewrite, which may end the run: only the above holds then.
  if (indexDangles && !foreign) return 0;
  // Another account's link there is refused, wherever it leads: a rename
  // ends on error 70, and only the above holds then too.
  if (foreign && (plants & IndexItself) && linked.end.runTimeError != 0) {
    Require(linked.end.runTimeError == 70, "a rename through another account's link ended on error " +
                                               std::to_string(linked.end.runTimeError) + ", not 70");
    return 0;
  }
  Require(linked.tree == expected,
          "the board with links differs from the board without them:" + Differences(linked.tree, expected));
  Require(linked.end == plain.end, "the links changed how the editor ended");
  return 0;
}
