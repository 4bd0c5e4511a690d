#pragma once
// What the field editor tests share: a board of three users with the editor
// on record 2, junk on the editors' rows so that a test sees which rows an
// editor clears, and checks of the user file's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/handle_record_command.h"
#include "shared/number_format.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

namespace fieldtests {

constexpr int kRecord = 2;

inline std::vector<shared::UserRecord> ThreeUsers() {
  std::vector<shared::UserRecord> users = {testsupport::MakeUser("Ann Alder"), testsupport::MakeUser("John Doe"),
                                           testsupport::MakeUser("Cy Cole")};
  // Flags and menus hold a value that no answer writes, so every accepted
  // answer shows in the file.
  for (auto& u : users)
    for (auto f : {shared::fields::HelpLevel, shared::fields::LockedOut, shared::fields::Deleted,
                   shared::fields::NetStatus, shared::fields::ChatStatus, shared::fields::DefaultEditor})
      u.Set(f, 7);
  return users;
}

struct FieldRig : testsupport::EditorRig {
  explicit FieldRig(const std::string& commandLine = "") : EditorRig(ThreeUsers(), commandLine) {
    st.ConfigRead = true;
    st.ConfigEntries[1] = board.userFile();
    st.ConfigEntries[2] = board.mainDir();
    LoadAsRecordScreen(kRecord);
    for (int row = 20; row <= 24; ++row) {
      con.Locate(row, 1);
      con.Print(std::string(79, 'x'), false);
    }
    before = board.usersBytes();
  }
  // Runs the command of a key through the record screen's handler.
  void Run(unsigned char key, const std::string& typed) {
    backend.Type(typed);
    after = editor::HandleRecordCommand(st, key);
  }
  // Only the prompt comes back, without a redraw.
  bool KeptScreen() const { return after == editor::ScreenAfter::KeepScreen; }
  const platform::Screen& screen() const { return con.screen(); }
  std::string before;
  editor::ScreenAfter after = editor::ScreenAfter::Redraw;
};

// The column at which CENTER puts a text.
inline int Centred(std::string_view text) {
  return 40 - static_cast<int>(shared::RoundHalfEven(static_cast<double>(text.size()) / 2.0));
}

// Offsets of record kRecord's bytes that differ between two user files; the
// other records must be equal.
inline ::testing::AssertionResult OnlyChanged(const std::string& before, const std::string& after, int offset,
                                              int size) {
  if (before.size() != after.size()) return ::testing::AssertionFailure() << "file length changed";
  size_t lo = (kRecord - 1) * 256 + offset, hi = lo + size;
  for (size_t k = 0; k < before.size(); ++k)
    if (before[k] != after[k] && (k < lo || k >= hi))
      return ::testing::AssertionFailure() << "byte " << k << " (record " << k / 256 + 1 << " offset " << k % 256
                                           << ") changed";
  return ::testing::AssertionSuccess();
}

// The rows of 20..24 that the editor blanked; the others still hold junk.
inline std::vector<int> BlankRows(const platform::Screen& s) {
  std::vector<int> rows;
  for (int row = 20; row <= 24; ++row)
    if (testsupport::RowBlank(s, row)) rows.push_back(row);
  return rows;
}

}  // namespace fieldtests
