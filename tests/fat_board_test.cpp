// Both programs on a board kept on a real file system of the FAT family
// (FAT and exFAT), where files have no owners of their own, no permission
// bits and no hard links: the backup, a rename (the index rewritten), an
// access toggle, and the fixer's pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/startup.h"
#include "fixer/vaskel.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "shared/user_index.h"
#include "shared/user_record.h"
#include "support/board_fixture.h"
#include "support/dir_entries.h"
#include "support/editor_rig.h"
#include "support/fat_mount.h"
#include "support/test_support.h"
#include "tools/board_builder/board_builder.h"

namespace {

namespace fs = std::filesystem;
namespace f = shared::fields;
using testsupport::MakeUser;

std::string Entry(const std::string& name, int16_t record) {
  return boardbuilder::IndexEntry(shared::CRC32STR(name), record);
}

shared::UserRecord RecordOf(const std::string& users, int n) {
  shared::UserRecord rec;
  std::copy_n(users.begin() + (n - 1) * shared::UserRecord::kSize, shared::UserRecord::kSize, rec.data());
  return rec;
}

class FatBoard : public ::testing::TestWithParam<testsupport::FatKind> {
 protected:
  void SetUp() override {
    if (!fat.mounted()) GTEST_SKIP() << fat.whyNot();
    // The board's temporary directory is made on the FAT disk.
    testsupport::ScopedEnv tmp("TMPDIR", fat.root().string());
    board.emplace(std::vector<shared::UserRecord>{MakeUser("Ann Archer", 0), MakeUser("Bob Baker"),
                                                  MakeUser("Cy Cole", -3)},
                  std::vector<testsupport::Conference>{{true, "Secret Files"}});
    ASSERT_EQ(board->dir.path().parent_path(), fat.root()) << "the board is not on the FAT disk";
    board->dir.Write("MWORK/F0001.USR", std::string("\1\0\1\0\1\0", 6));
    board->dir.Write("MWORK/USERS.IDX", Entry("Ann Archer", 1) + Entry("Bob Baker", 2) + Entry("Cy Cole", 3));
  }
  void TearDown() override { board.reset(); }
  fs::path mwork() const { return board->dir.path() / "MWORK"; }
  // Why a record change cannot be tested on this mount; empty when it can.
  std::string RecordWritesLost() const {
    if (fat.WritesAfterReadsHold()) return {};
    return fat.how() + " loses a write that follows a read on the same open file: record changes cannot be tested on it";
  }

  testsupport::FatMount fat{GetParam()};
  std::optional<testsupport::Board> board;
  testsupport::HookedBackend backend;
  // What MWORK holds once the editor has made its backup: nothing else.
  const std::set<std::string> kBoardFiles = {"USERS.DAT", "USRS.DAT",  "USERS.IDX",
                                             "FAREA.DAT", "MCONF.DAT", "F0001.USR"};
};

// Whole new files: the backup (no hard links, no renames that refuse to
// replace, no bits, no owners) and the index rewritten by a rename.
TEST_P(FatBoard, BackupAndIndexRewrite) {
  RecordProperty("fat", fat.how());
  std::string users = board->usersBytes();
  {
    testsupport::ConsoleRig rig;
    testsupport::ChangeDir cd(board->dir.path());
    EXPECT_EQ(editor::RunEditorMain(rig.con, "NOPROTO"), 0) << "mounted with " << fat.how();
  }
  EXPECT_EQ(board->dir.Read("MWORK/USRS.DAT"), users);

  platform::Console con{backend};
  editor::EditorState st{con};
  st.UserCount = 3;
  std::string name = "mary jones";
  shared::UpdateIndexEntry(mwork().string(), name, 1, st.UserCount);
  std::string index = board->dir.Read("MWORK/USERS.IDX");
  EXPECT_EQ(index.size(), 18u);
  for (const auto& e : {Entry("Mary Jones", 1), Entry("Bob Baker", 2), Entry("Cy Cole", 3)})
    EXPECT_NE(index.find(e), std::string::npos) << "an entry is missing from the rewritten index";
  EXPECT_EQ(testsupport::Entries(mwork()), kBoardFiles);
}

TEST_P(FatBoard, EditorRenamesAndToggles) {
  if (std::string why = RecordWritesLost(); !why.empty()) GTEST_SKIP() << why;
  backend.Type("Nmary jones\r}EF1\r");
  platform::Console con{backend};
  int status;
  {
    testsupport::ChangeDir cd(board->dir.path());
    status = editor::RunEditorMain(con, "NOPROTO");
  }
  EXPECT_EQ(status, 0) << "mounted with " << fat.how();
  EXPECT_EQ(RecordOf(board->usersBytes(), 1).FieldText(f::Name), "Mary Jones");
  EXPECT_NE(board->dir.Read("MWORK/USERS.IDX").find(Entry("Mary Jones", 1)), std::string::npos);
  EXPECT_EQ(board->dir.Read("MWORK/F0001.USR"), std::string("\0\0\1\0\1\0", 6));
  std::set<std::string> journaled = kBoardFiles;
  journaled.insert("CORBIEL.JNL");
  EXPECT_EQ(testsupport::Entries(mwork()), journaled);
}

TEST_P(FatBoard, FixerRepairsTheCallCounts) {
  if (std::string why = RecordWritesLost(); !why.empty()) GTEST_SKIP() << why;
  testsupport::ConsoleRig rig(platform::EndOfInput::PressEnter);
  int status = -1;
  try {
    fixer::RunFixer(rig.con, board->mainDir());
  } catch (const platform::ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0) << "mounted with " << fat.how();
  std::string now = board->usersBytes();
  EXPECT_EQ(RecordOf(now, 1).Get(f::CallCount), 1);
  EXPECT_EQ(RecordOf(now, 2).Get(f::CallCount), 5);
  EXPECT_EQ(RecordOf(now, 3).Get(f::CallCount), 1);
}

INSTANTIATE_TEST_SUITE_P(FatFamily, FatBoard,
                         ::testing::Values(testsupport::FatKind::Fat, testsupport::FatKind::ExFat),
                         [](const auto& kind) { return testsupport::KindName(kind.param); });

}  // namespace

namespace testsupport {

// The kind by name in the test runner's listings.
void PrintTo(FatKind kind, std::ostream* out) { *out << KindName(kind); }

}  // namespace testsupport
