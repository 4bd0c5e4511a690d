// The editors of the user's identity: name, address, password, phone
// number, birth date and date of first call.
#include <algorithm>
#include <string>

#include "editor/bkinput.h"
#include "editor/config.h"
#include "editor/editing_frame.h"
#include "editor/handle_record_command.h"
#include "editor/namecas2.h"
#include "editor/numeric_value.h"
#include "editor/user_index.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/user_record.h"
#include "shared/text_rules.h"

namespace editor {

namespace {

namespace f = shared::fields;

bool AllOf(const std::string& s, char other) {
  return std::all_of(s.begin(), s.end(), [other](char c) { return (c >= '0' && c <= '9') || c == other; });
}

int64_t Whole(std::string_view text) { return shared::RoundHalfEven(NumericValue(text)); }

// Characters from (1-based) position, as many as there are.
std::string_view Mid(std::string_view s, size_t pos, size_t len) {
  if (pos - 1 >= s.size()) return {};
  return s.substr(pos - 1, len);
}

void StoreAndWrite(EditorState& st, shared::TextField field, const std::string& text) {
  st.record.StoreText(field, text);
  WriteCurrentRecord(st);
}

void ClearRows(EditorState& st, int first, int last) {
  for (int row = first; row <= last; ++row) shared::ClearLine(st.con, row);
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
  return {Whole(Mid(d, 1, 2)), Whole(Mid(d, 4, 2)), Whole(d.size() >= 4 ? d.substr(d.size() - 4) : d)};
}

struct DateParts {
  int64_t month, day, yy;
};

// By position, wherever the "/" stand.
DateParts PartsOf(const std::string& answer) {
  return {Whole(Mid(answer, 1, 2)), Whole(Mid(answer, 4, 2)), Whole(Mid(answer, 7, 2))};
}

bool DateFormOk(const std::string& answer) {
  return std::count(answer.begin(), answer.end(), '/') >= 2 && NumericValue(answer) != 0;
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
  return st.CurrentRecord == st.UserCount && !shared::EndsAUserFile(static_cast<uint8_t>(NAMECAS2(answer)[0]));
}

void Name(EditorState& st) {
  std::string current = shared::TrimBlanks(st.record.FieldText(f::Name));
  auto answer = EditingFrame(st, {"Enter New Name \xC4\xC4> ", 20, 10, 39, 30, kFilterText, {21}});
  if (!answer) return;
  if (shared::TrimBlanks(*answer).empty() || LocksTheBoardOut(st, *answer)) {
    // The one refusal after which the record is drawn again.
    shared::CENTER(st.con, "Invalid Name", 21, 9);
    shared::DELAY(st.con, 1);
    shared::ClearLine(st.con, 21);
    return;
  }
  if (shared::Capitals(*answer) == shared::Capitals(current)) return;
  // The index is written before the record: a user file taken away or
  // replaced meanwhile must stop the rename before the index names a user
  // the file does not hold.
  st.userFile.CheckNotVanished();
  shared::CENTER(st.con, "Updating User Records...Please wait...", 21, 31);
  // The index first: a rename that fails there leaves the old name on disk.
  std::string name = *answer;
  UpdateIndexEntry(st, BbsPath(st, "MWORK"), name, st.CurrentRecord);
  shared::ClearLine(st.con, 21);
  if (st.CurrentRecord >= 1 && static_cast<size_t>(st.CurrentRecord) < st.UserNameTable.size())
    st.UserNameTable.Set(st.CurrentRecord, name);
  StoreAndWrite(st, f::Name, name);
}

void Address(EditorState& st) {
  st.con.Locate(20, 42);
  st.con.Color(8, 0);
  st.con.Print("[City]", false);
  st.con.Color(14, 0);
  st.con.Print(", ", false);
  st.con.Color(8, 0);
  st.con.Print("[State (Abbreviation)]", true);
  auto answer = EditingFrame(st, {"Enter New Address \xC4\xC4> ", 20, 7, 42, 30, kFilterText, {20, 21}});
  if (!answer) return;
  StoreAndWrite(st, f::Address, NAMECAS2(*answer));
}

// With "/BBS" the sysop proves he knows the old password first. A wrong one
// ends the command without a word.
bool OldPasswordGiven(EditorState& st) {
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

void Password(EditorState& st) {
  if (st.HasSwitch("/BBS") && !OldPasswordGiven(st)) return;
  FrameSpec frame{"Enter the New Password \xC4\xC4> ", 20, 10, 47, 15, kFilterText, {20, 21}};
  frame.masked = true;
  auto answer = EditingFrame(st, frame);
  if (!answer) return;
  StoreAndWrite(st, f::Password, NAMECAS2(*answer));
}

void PhoneNumber(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter the New Phone Number \xC4\xC4> ", 20, 10, 52, 12, kFilterText, {20, 21}});
  if (!answer) return;
  if (!AllOf(*answer, '-'))
    return RefuseAt(st, 9, "The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]", 9, false, 4);
  if (std::count(answer->begin(), answer->end(), '-') < 2 || NumericValue(*answer) == 0)
    return RefuseAt(st, 15, "The Phone Number MUST be in the form XXX-XXX-XXXX!", 9, false, 2);
  StoreAndWrite(st, f::PhoneNumber, shared::TrimBlanks(*answer));
}

void BirthDate(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter the New Birth Date \xC4\xC4> ", 20, 11, 49, 8, kFilterText, {20, 21, 22}});
  if (!answer) return;
  const char* form = "The Birth Date MUST be in the form 'MM/DD/YY'!";
  if (!DateFormOk(*answer)) return RefuseCentred(st, form, 9, 2);
  if (answer->size() < 8) return RefuseCentred(st, form, 9, 2);
  if (!AllOf(*answer, '/'))
    return RefuseCentred(st, "The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]", 9, 4);

  DateParts d = PartsOf(*answer);
  Today today = TodayOf(st);
  bool badMonth = d.month > 12;
  bool badDay = d.day > 31;
  bool tooYoung = today.year - FullYear(d.yy, today.year) <= 10;
  if (!badMonth && !badDay && !tooYoung) return StoreAndWrite(st, f::BirthDate, shared::TrimBlanks(*answer));

  // Every finding at once, each on its own row.
  if (badMonth) PrintFinding(st, 20, 2, MonthFinding(d.month));
  if (badDay) PrintFinding(st, 21, 10, DayFinding(d.day));
  if (tooYoung) PrintFinding(st, 23, 4, "I Didn't think you were THAT young!!");
  shared::DELAY(st.con, 4);
  ClearRows(st, 20, 23);
  st.KeepScreen = true;
}

void FirstCallDate(EditorState& st) {
  auto answer =
      EditingFrame(st, {"Enter the Date of the First Call \xC4\xC4> ", 15, 11, 52, 8, kFilterText, {20, 21, 22}});
  if (!answer) return;
  const char* form = "The New Date MUST be in the form 'MM/DD/YY'!";
  if (answer->size() < 8) return RefuseCentred(st, form, 9, 2);
  if (!DateFormOk(*answer)) return RefuseCentred(st, form, 9, 2);
  if (!AllOf(*answer, '/'))
    return RefuseCentred(st, "The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]", 9, 4);

  DateParts d = PartsOf(*answer);
  Today today = TodayOf(st);
  int64_t year = FullYear(d.yy, today.year);
  // Only the first finding is shown.
  if (d.month > 12) {
    PrintFinding(st, 20, 2, MonthFinding(d.month));
    shared::DELAY(st.con, 4);
    ClearRows(st, 20, 24);
  } else if (d.day > 31) {
    PrintFinding(st, 21, 10, DayFinding(d.day));
    shared::DELAY(st.con, 4);
    ClearRows(st, 21, 24);
  } else if (year > today.year || (year == today.year && d.month > today.month) ||
             (year == today.year && d.month == today.month && d.day > today.day)) {
    PrintFinding(st, 23, 10, "The caller CANNOT have called AFTER TODAY!!");
    shared::DELAY(st.con, 4);
    ClearRows(st, 21, 24);
  } else {
    return StoreAndWrite(st, f::FirstCallDate, shared::TrimBlanks(*answer));
  }
  st.KeepScreen = true;
}

}  // namespace

FieldEditor IdentityEditorFor(unsigned char key) {
  switch (key) {
    case 'N': return Name;
    case 'A': return Address;
    case 'P': return Password;
    case 'H': return PhoneNumber;
    case 'D': return BirthDate;
    case 'O': return FirstCallDate;
    default: return {};
  }
}

}  // namespace editor
