#include "editor/identity_editors.h"

#include <string>

#include "editor/bkinput.h"
#include "editor/config.h"
#include "editor/editing_frame.h"
#include "shared/date_findings.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"
#include "shared/user_fields.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace editor {

namespace {

namespace f = shared::fields;

void PrintFinding(EditorState& st, int row, int colour, std::string_view text) {
  st.con.Locate(row, 20);
  st.con.Color(colour, 0);
  st.con.Print(text, true);
}

shared::Today TodayOf(EditorState& st) { return shared::TodayOf(st.con.Date()); }

}  // namespace

ScreenAfter RenameUser(EditorState& st, const std::string& answer) {
  if (shared::SameName(st.record, answer)) return ScreenAfter::Redraw;
  // The index is written before the record: a user file taken away,
  // replaced or cut short meanwhile must stop the rename before the index
  // names a user the file does not hold.
  st.userFile.CheckStillHolds(st.CurrentRecord);
  // Nor may the index name a user whom another program renamed meanwhile.
  if (RecordChangedBehind(st.con, st.userFile, st)) return ScreenAfter::Redraw;
  shared::CENTER(st.con, "Updating User Records...Please wait...", 21, 31);
  // The index first: a rename that fails there leaves the old name on disk.
  std::string name = answer;
  shared::UserRecord renamed = st.record;
  shared::StoreAnswer(shared::DescriptionOf(f::Name), renamed, answer);
  const shared::RenamedRecord change{st.recordAsRead, renamed};
  shared::UpdateIndexEntry(BbsPath(st, "MWORK"), name, st.CurrentRecord, st.UserCount, &change,
                           st.con.HooksForFiles());
  shared::ClearLine(st.con, 21);
  if (st.CurrentRecord >= 1 && static_cast<size_t>(st.CurrentRecord) < st.UserNameTable.size())
    st.UserNameTable.Set(st.CurrentRecord, name);
  st.record = renamed;
  WriteCurrentRecord(st);
  return ScreenAfter::Redraw;
}

bool ShowAddressForm(EditorState& st) {
  st.con.Locate(20, 42);
  st.con.Color(8, 0);
  st.con.Print("[City]", false);
  st.con.Color(14, 0);
  st.con.Print(", ", false);
  st.con.Color(8, 0);
  st.con.Print("[State (Abbreviation)]", true);
  return true;
}

// With "/BBS" the sysop proves he knows the old password first. A wrong one
// ends the command without a word.
bool OldPasswordIfAsked(EditorState& st) {
  if (!st.HasSwitch("/BBS")) return true;
  st.con.Locate(21, 13);
  st.con.Color(7, 0);
  st.con.Print("For Security Reasons, Enter the OLD Password FIRST \xC4\xC4> ", false);
  st.keyboard.ReadLine(true);
  st.con.Locate(21, 20);
  st.con.Color(10, 0);
  st.con.Print("Enter the OLD Password \xC4\xC4> ", true);
  st.con.Color(14, 1);
  const std::string old = BKINPUT(st.keyboard, 21, 47, 15, kFilterText, "", false, true).text;
  st.con.Color(15, 0);
  shared::ClearLine(st.con, 20);
  shared::ClearLine(st.con, 21);
  if (shared::TrimBlanks(old) != shared::TrimTrailingBlanks(st.record.FieldText(f::Password))) return false;
  shared::CENTER(st.con, "Ok.", 21, 14);
  shared::DELAY(st.con, 1);
  shared::ClearLine(st.con, 21);
  return true;
}

ScreenAfter StoreBirthDate(EditorState& st, const std::string& answer) {
  shared::DateFindings found = shared::BirthDateFindings(answer, TodayOf(st));
  if (!found.any()) return StoreTyped(st, shared::DescriptionOf(f::BirthDate), answer);

  // Every finding at once, each on its own row.
  if (found.badMonth) PrintFinding(st, 20, 2, shared::MonthFinding(found.month));
  if (found.badDay) PrintFinding(st, 21, 10, shared::DayFinding(found.day));
  if (found.tooYoung) PrintFinding(st, 23, 4, shared::kTooYoung);
  shared::DELAY(st.con, 4);
  shared::ClearLine(st.con, 20, 23);
  return ScreenAfter::KeepScreen;
}

ScreenAfter StoreFirstCallDate(EditorState& st, const std::string& answer) {
  shared::DateFindings found = shared::FirstCallFindings(answer, TodayOf(st));
  // Only the first finding is shown.
  if (found.badMonth) {
    PrintFinding(st, 20, 2, shared::MonthFinding(found.month));
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 20, 24);
  } else if (found.badDay) {
    PrintFinding(st, 21, 10, shared::DayFinding(found.day));
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 21, 24);
  } else if (found.afterToday) {
    PrintFinding(st, 23, 10, shared::kAfterToday);
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 21, 24);
  } else {
    return StoreTyped(st, shared::DescriptionOf(f::FirstCallDate), answer);
  }
  return ScreenAfter::KeepScreen;
}

}  // namespace editor
