// A board whose user file may only be read: the editor starts, shows,
// moves, finds and lists as on any board, and turns every change away with
// one message, writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "private_area_rig.h"
#include "support/board_fixture.h"
#include "support/board_run.h"
#include "support/permissions.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::ScriptedBackend;
using testsupport::Bytes;
using testsupport::EditorRun;
using testsupport::Files;
using testsupport::HasText;
using testsupport::Snapshot;

const char* const kReadOnly = "Read-only board: nothing can be changed";
constexpr int kReadOnlyColumn = 20;  // 39 characters centred

// Three users; twelve private file areas (so the list has a page prompt)
// and one private message conference, each with an access file that lets
// every user in; the index and the backup already there.
struct ReadOnlyBoard {
  testsupport::Board board{testsupport::Users({"Ann Archer", "Bob Baker", "Cy Cole"}),
                           testsupport::Conferences(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                           {{true, "Secret Talk"}}};
  explicit ReadOnlyBoard(bool withBackup = true) {
    if (withBackup) board.dir.Write("MWORK/USRS.DAT", board.usersBytes());
    board.dir.Write("MWORK/F0001.USR", Bytes({1, 0, 1, 0, 1, 0}));
    board.dir.Write("MWORK/M0001.LMR", std::string(24, '\0').replace(2, 1, 1, '\1').replace(10, 1, 1, '\1'));
    board.dir.Write("MWORK/USERS.IDX", std::string(18, '\0'));
  }
  fs::path root() const { return board.dir.path(); }
  fs::path users() const { return root() / "MWORK/USERS.DAT"; }
};

bool ShowsRefusal(const platform::Screen& s) { return HasText(s, 21, kReadOnlyColumn, kReadOnly, 12); }

// The refusals among the program's waits: every one two seconds long.
int Refusals(const ScriptedBackend& b) {
  int n = 0;
  for (const auto& w : b.waits())
    if (w.kind == ScriptedBackend::Wait::Sleep && ShowsRefusal(w.screen)) {
      EXPECT_EQ(w.seconds, 2.0);
      ++n;
    }
  return n;
}

// Keys typed, and what the screen must show when the key after them is
// read.
struct Step {
  std::string keys;
  std::string what;
  std::function<::testing::AssertionResult(const platform::Screen&)> shows;
};

::testing::AssertionResult Has(const platform::Screen& s, int row, const std::string& text) {
  if (testsupport::Trimmed(s, row).find(text) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "row " << row << " reads '" << testsupport::Trimmed(s, row) << "'";
}

// A refusal leaves row 21 clear and the screen's own prompt on row 25.
std::function<::testing::AssertionResult(const platform::Screen&)> PromptAgain(const char* prompt) {
  return [prompt](const platform::Screen& s) {
    if (!testsupport::RowBlank(s, 21)) return ::testing::AssertionFailure() << "row 21 is not clear";
    return HasText(s, 25, 1, prompt, 15);
  };
}

std::vector<Step> LookAroundAndTryEveryChange(const std::string& editorKeys) {
  auto at = [](int row, std::string text) {
    return [row, text](const platform::Screen& s) { return Has(s, row, text); };
  };
  std::vector<Step> steps = {{"", "start", at(3, "Ann Archer")}};
  for (char k : editorKeys) steps.push_back({std::string(1, k), "editor " + std::string(1, k), PromptAgain("Choose: [")});
  std::vector<Step> rest = {
      {"]", "next record", at(3, "Bob Baker")},
      {"R3\r", "record by number", at(3, "Cy Cole")},
      {"FAnn Archer\r", "search", at(3, "Ann Archer")},
      {"}", "private menu", at(14, "User.......: Ann Archer")},
      {"E", "the menu's toggle", PromptAgain("Select: [")},
      {"P", "file area list", at(21, "Press Any Key to See More...")},
      // The page prompt again, over the page still shown.
      {"E", "the list's toggle",
       [](const platform::Screen& s) {
         if (auto r = Has(s, 21, "Press Any Key to See More..."); !r) return r;
         return HasText(s, 4, 65, "Yes", 14);
       }},
      {"QR", "message list", [](const platform::Screen& s) { return HasText(s, 4, 70, "Yes", 14); }},
  };
  steps.insert(steps.end(), rest.begin(), rest.end());
  return steps;
}

enum class Way { Permissions, Immutable, ReadOnlyMount };

const char* WayName(Way way) {
  switch (way) {
    case Way::Permissions: return "ReadOnlyMode";
    case Way::Immutable: return "ImmutableFile";
    case Way::ReadOnlyMount: return "ReadOnlyMount";
  }
  return "";
}

// A failing way is named in the report, not shown as the enum's bytes.
void PrintTo(Way way, std::ostream* out) { *out << WayName(way); }

class ReadOnlyBoardTest : public ::testing::TestWithParam<Way> {};

TEST_P(ReadOnlyBoardTest, OnlyChangesRefused) {
  const Way way = GetParam();
  // A read-only mount is seen at its first start: the backup cannot be made
  // there, and start-up goes on without it.
  ReadOnlyBoard b(way != Way::ReadOnlyMount);
  Files before = Snapshot(b.root());

  std::optional<testsupport::WithoutPermissionOverride> plain;
  std::optional<testsupport::ImmutableFile> frozen;
  std::optional<testsupport::ReadOnlyMount> mount;
  switch (way) {
    case Way::Permissions:
      fs::permissions(b.users(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      plain.emplace();
      if (!plain->works()) GTEST_SKIP() << "cannot give up root's permission override here";
      break;
    case Way::Immutable:
      frozen.emplace(b.users());
      if (!frozen->works()) GTEST_SKIP() << frozen->why();
      break;
    case Way::ReadOnlyMount:
      mount.emplace(b.root());
      if (!mount->works()) GTEST_SKIP() << mount->why();
      break;
  }

  const std::string editorKeys = "NAPHDOSTCEWMKY&LU!*I";
  std::vector<Step> steps = LookAroundAndTryEveryChange(editorKeys);
  std::string keys;
  for (const Step& step : steps) keys += step.keys;
  keys += "{";

  // Another look at the board is let in beside this one; a reader's lock
  // keeps only writers out.
  std::optional<platform::LockOutcome> secondReader;
  EditorRun run(b.root(), keys, [&](int n) {
    if (n != 0) return;
    platform::RecordFile other(b.users().string(), 256, platform::FileAccess::ReadOnly);
    secondReader = other.TryLock();
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(secondReader, platform::LockOutcome::Locked);

  auto keyScreens = testsupport::ScreensAt(run.backend, ScriptedBackend::Wait::Key);
  size_t next = 0;
  for (const Step& step : steps) {
    next += step.keys.size();
    ASSERT_LT(next, keyScreens.size()) << step.what;
    EXPECT_TRUE(step.shows(keyScreens[next])) << step.what;
  }
  EXPECT_EQ(Refusals(run.backend), static_cast<int>(editorKeys.size()) + 2);
  EXPECT_EQ(Snapshot(b.root()), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadOnlyBoardTest, ::testing::Values(Way::Permissions, Way::Immutable, Way::ReadOnlyMount),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(WayName(info.param)); });

// On a board that may be written, one access file that may not: the toggle
// of that conference is turned away with the same message, and the editor
// goes on as before (the other kind's toggle still works).
TEST(ReadOnlyAccessFile, IsRefusedByMessageAndTheEditorGoesOn) {
  for (bool immutable : {false, true}) {
    SCOPED_TRACE(immutable ? "immutable" : "read-only for the account");
    ReadOnlyBoard b;
    Files before = Snapshot(b.root());
    fs::path access = b.root() / "MWORK/F0001.USR";
    std::optional<testsupport::WithoutPermissionOverride> plain;
    std::optional<testsupport::ImmutableFile> frozen;
    if (immutable) {
      frozen.emplace(access);
      if (!frozen->works()) GTEST_SKIP() << frozen->why();
    } else {
      fs::permissions(access, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      plain.emplace();
      if (!plain->works()) GTEST_SKIP() << "cannot give up root's permission override here";
    }
    EditorRun run(b.root(), "}EF1\rEM1\r{", 0, nullptr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Refusals(run.backend), 1);
    Files after = Snapshot(b.root());
    EXPECT_EQ(after.at("MWORK/F0001.USR"), before.at("MWORK/F0001.USR"));
    EXPECT_EQ(after.at("MWORK/USERS.DAT"), before.at("MWORK/USERS.DAT"));
    EXPECT_EQ(after.at("MWORK/M0001.LMR")[2], '\0') << "user 1's message access was toggled off";
  }
}

}  // namespace
