#include "editor/identity_editors.h"

#include <string>

#include "editor/bkinput.h"
#include "editor/config.h"
#include "editor/editing_frame.h"
#include "shared/field_rules.h"
#include "shared/namecas2.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"
#include "shared/user_index.h"
#include "shared/user_record.h"

namespace editor {

namespace {

namespace f = shared::fields;

ScreenAfter StoreAndWrite(EditorState& st, shared::TextField field, const std::string& text) {
  st.record.StoreText(field, text);
  WriteCurrentRecord(st);
  return ScreenAfter::Redraw;
}

// Dates are kept as MM/DD/YY. A two-digit year is 20YY when that is not
// after the current year, otherwise 19YY: comparing the two digits alone
// would make everybody born before 2000 "too young" and put every first call
// before 2000 after today. (A board clock still in the 1990s reads 99 as
// 1999, as the digits alone did.)
int64_t FullYear(int64_t yy, int64_t currentYear) { return 2000 + yy <= currentYear ? 2000 + yy : 1900 + yy; }

struct Today {
  int64_t month, day, year;  // year in full
};

// The system date is written MM-DD-YYYY.
Today TodayOf(EditorState& st) {
  std::string d = st.con.Date();
  shared::DateParts p = shared::PartsOf(d);
  return {p.month, p.day, shared::WholeValue(d.size() >= 4 ? std::string_view(d).substr(d.size() - 4) : d)};
}

void PrintFinding(EditorState& st, int row, int colour, const std::string& text) {
  st.con.Locate(row, 20);
  st.con.Color(colour, 0);
  st.con.Print(text, true);
}

std::string MonthFinding(int64_t month) {
  return "A year does NOT have" + shared::ConsoleNumber(month) + "months!!";
}
std::string DayFinding(int64_t day) { return "A month does NOT have" + shared::ConsoleNumber(day) + "days!!"; }

// Start-up will not take a board whose last record's name begins outside
// "A" to "z": such a name given to the last record would keep the sysop
// out of the board from the next start on. What counts is the first byte as
// it will be stored, the name-cased answer with the blanks typed before it.
bool LocksTheBoardOut(const EditorState& st, const std::string& answer) {
  return st.CurrentRecord == st.UserCount && !shared::EndsAUserFile(static_cast<uint8_t>(shared::NAMECAS2(answer)[0]));
}

}  // namespace

bool NameAllowed(const Answer& a) { return !shared::TrimBlanks(a.text).empty() && !LocksTheBoardOut(a.st, a.text); }

ScreenAfter RenameUser(EditorState& st, const std::string& answer) {
  std::string current = shared::TrimBlanks(st.record.FieldText(f::Name));
  if (shared::Capitals(answer) == shared::Capitals(current)) return ScreenAfter::Redraw;
  // The index is written before the record: a user file taken away or
  // replaced meanwhile must stop the rename before the index names a user
  // the file does not hold.
  st.userFile.CheckNotVanished();
  shared::CENTER(st.con, "Updating User Records...Please wait...", 21, 31);
  // The index first: a rename that fails there leaves the old name on disk.
  std::string name = answer;
  shared::UpdateIndexEntry(BbsPath(st, "MWORK"), name, st.CurrentRecord, st.UserCount);
  shared::ClearLine(st.con, 21);
  if (st.CurrentRecord >= 1 && static_cast<size_t>(st.CurrentRecord) < st.UserNameTable.size())
    st.UserNameTable.Set(st.CurrentRecord, name);
  return StoreAndWrite(st, f::Name, name);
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
  st.con.ReadLine(true);
  st.con.Locate(21, 20);
  st.con.Color(10, 0);
  st.con.Print("Enter the OLD Password \xC4\xC4> ", true);
  st.con.Color(14, 1);
  int exitKey = 0;
  std::string old;
  BKINPUT(st.con, 21, 47, 15, kFilterText, exitKey, old, true);
  st.con.Color(15, 0);
  shared::ClearLine(st.con, 20);
  shared::ClearLine(st.con, 21);
  if (shared::TrimBlanks(old) != shared::TrimTrailingBlanks(st.record.FieldText(f::Password))) return false;
  shared::CENTER(st.con, "Ok.", 21, 14);
  shared::DELAY(st.con, 1);
  shared::ClearLine(st.con, 21);
  return true;
}

ScreenAfter StoreNameCased(EditorState& st, shared::TextField field, const std::string& answer) {
  return StoreAndWrite(st, field, shared::NAMECAS2(answer));
}

ScreenAfter StoreTrimmed(EditorState& st, shared::TextField field, const std::string& answer) {
  return StoreAndWrite(st, field, shared::TrimBlanks(answer));
}

bool OnlyDigitsAndDashes(const Answer& a) { return shared::OnlyDigitsAnd(a.text, '-'); }

bool PhoneForm(const Answer& a) { return shared::PhoneForm(a.text); }

bool DateForm(const Answer& a) { return shared::DateForm(a.text); }

bool DateLength(const Answer& a) { return a.text.size() >= 8; }

bool OnlyDigitsAndSlashes(const Answer& a) { return shared::OnlyDigitsAnd(a.text, '/'); }

ScreenAfter StoreBirthDate(EditorState& st, const std::string& answer) {
  shared::DateParts d = shared::PartsOf(answer);
  Today today = TodayOf(st);
  bool badMonth = d.month > 12;
  bool badDay = d.day > 31;
  bool tooYoung = today.year - FullYear(d.yy, today.year) <= 10;
  if (!badMonth && !badDay && !tooYoung) return StoreTrimmed(st, f::BirthDate, answer);

  // Every finding at once, each on its own row.
  if (badMonth) PrintFinding(st, 20, 2, MonthFinding(d.month));
  if (badDay) PrintFinding(st, 21, 10, DayFinding(d.day));
  if (tooYoung) PrintFinding(st, 23, 4, "I Didn't think you were THAT young!!");
  shared::DELAY(st.con, 4);
  shared::ClearLine(st.con, 20, 23);
  return ScreenAfter::KeepScreen;
}

ScreenAfter StoreFirstCallDate(EditorState& st, const std::string& answer) {
  shared::DateParts d = shared::PartsOf(answer);
  Today today = TodayOf(st);
  int64_t year = FullYear(d.yy, today.year);
  // Only the first finding is shown.
  if (d.month > 12) {
    PrintFinding(st, 20, 2, MonthFinding(d.month));
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 20, 24);
  } else if (d.day > 31) {
    PrintFinding(st, 21, 10, DayFinding(d.day));
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 21, 24);
  } else if (year > today.year || (year == today.year && d.month > today.month) ||
             (year == today.year && d.month == today.month && d.day > today.day)) {
    PrintFinding(st, 23, 10, "The caller CANNOT have called AFTER TODAY!!");
    shared::DELAY(st.con, 4);
    shared::ClearLine(st.con, 21, 24);
  } else {
    return StoreTrimmed(st, f::FirstCallDate, answer);
  }
  return ScreenAfter::KeepScreen;
}

}  // namespace editor
