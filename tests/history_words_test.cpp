// history's words for a record's change: every field that differs, by its
// name in the field table, a coded value with the word the record screen
// shows for it (a value no key writes with the field's word for any other,
// the protocol with its built-in name), and the field a changed byte lies in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/history_words.h"
#include "shared/journal.h"
#include "shared/user_record.h"

namespace {

namespace f = shared::fields;

// Joins the lines into one string such as "security_level 5 -> 6; chat_status 1 (Unavailable) -> 0
// (Available)", so one comparison covers their number, order and words.
std::string LinesOf(const boardusers::ChangeWords& words) {
  std::string out;
  for (const boardusers::ChangeLine& l : words.lines)
    out += (out.empty() ? "" : "; ") + l.field + " " + l.before + " -> " + l.after;
  return out;
}

TEST(HistoryWords, ACodedValueHasTheRecordScreensWord) {
  struct Case {
    std::string what;
    std::function<void(shared::UserRecord&)> before, after;
    std::string lines;
  };
  // The setters capture by value because they are called long after set has returned.
  auto set = [](auto field, int16_t value) { return [=](shared::UserRecord& r) { r.Set(field, value); }; };
  const Case cases[] = {
      {"help level", set(f::HelpLevel, 0), set(f::HelpLevel, 2), "help_level 0 (Novice) -> 2 (Super-Expert)"},
      {"help level no key writes", set(f::HelpLevel, 1), set(f::HelpLevel, 7),
       "help_level 1 (Expert) -> 7 (Beyond Help)"},
      {"locked out, any value but 1 is no", set(f::LockedOut, 5), set(f::LockedOut, 1),
       "locked_out 5 (No) -> 1 (Yes)"},
      {"deleted", set(f::Deleted, 1), set(f::Deleted, 0), "deleted 1 (Yes) -> 0 (No)"},
      {"net status", set(f::NetStatus, 1), set(f::NetStatus, 3), "net_status 1 (Yes) -> 3 (Unknown)"},
      {"default editor", set(f::DefaultEditor, 1), set(f::DefaultEditor, 9),
       "default_editor 1 (Line Editor) -> 9 (No Default)"},
      {"chat status", set(f::ChatStatus, 0), set(f::ChatStatus, 4), "chat_status 0 (Available) -> 4 (Unavailable)"},
      {"protocol", set(f::Protocol, 90), set(f::Protocol, 0), "protocol 90 (Zmodem) -> 0 (No Default)"},
      {"protocol no board knows", set(f::Protocol, 88), set(f::Protocol, 65),
       "protocol 88 (Xmodem) -> 65 (Undetectable)"},
      {"a number without words", set(f::SecurityLevel, 10), set(f::SecurityLevel, 99), "security_level 10 -> 99"},
      // History goes to logs and tickets: a password shows only its length.
      {"password", [](shared::UserRecord& r) { r.StoreText(f::Password, "Quasar216"); },
       [](shared::UserRecord& r) { r.StoreText(f::Password, "Hunter2"); }, "password ********* -> *******"},
      {"two fields in the record's order",
       [](shared::UserRecord& r) {
         // Set in the opposite order to the expected text: the lines follow the fields' places in
         // the record, not the order of the changes.
         r.Set(f::ChatStatus, 1);
         r.Set(f::SecurityLevel, 5);
       },
       [](shared::UserRecord& r) {
         r.Set(f::ChatStatus, 0);
         r.Set(f::SecurityLevel, 6);
       },
       "security_level 5 -> 6; chat_status 1 (Unavailable) -> 0 (Available)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shared::UserRecord before, after;
    before.StoreText(f::Name, "Ann Archer");
    c.before(before);
    // The copy is made after the name and the case's first setter, so the two records can differ
    // only in what the second setter touches.
    after = before;
    c.after(after);
    shared::JournalEntry entry;
    entry.kind = shared::ChangeKind::Set;
    entry.record = 2;
    entry.files.push_back(shared::RecordChange(2, before, after));
    // The second argument is empty, so the name Ann Archer can come only from the record change
    // inside the entry.
    const boardusers::ChangeWords words = boardusers::WordsOf(entry, {});
    EXPECT_EQ(LinesOf(words), c.lines);
    EXPECT_EQ(words.user, "Ann Archer");
  }
}

TEST(HistoryWords, AChangedByteIsNamedByItsField) {
  shared::FileChange users;
  users.name = "MWORK\\USERS.DAT";
  const int64_t second = shared::UserRecord::kSize;
  struct Case {
    int64_t offset;
    std::string place;
  };
  // Offsets count from the start of the file, so record 1 begins at 0 and record 2 at kSize. A
  // byte further inside a field, as in the last two cases, has to give the same name as the
  // field's first byte.
  const Case cases[] = {
      {f::Name.offset, "record 1's name"},
      {second + f::HelpLevel.offset + 1, "record 2's help_level"},
      {second + f::Reserved189.offset + 3, "record 2's reserved_189"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(boardusers::ChangedPlace(users, c.offset), c.place);
  }
}

}  // namespace

namespace {

// --since takes a day as YYYY-MM-DD that the calendar has, and nothing else.
TEST(HistoryWords, SinceTakesOnlyADayTheCalendarHas) {
  // A day's start is in seconds since 1970 began, with no shift for a local time zone: the first
  // day gives 0.
  EXPECT_EQ(boardusers::DateStart("1970-01-01"), 0);
  EXPECT_EQ(boardusers::DateStart("1970-01-02"), 86400);
  // In a leap year 29 February lies 86400 seconds after the 28th and as many before 1 March, so no
  // day is skipped or counted twice.
  EXPECT_EQ(boardusers::DateStart("2024-02-29"), boardusers::DateStart("2024-02-28").value() + 86400);
  EXPECT_EQ(boardusers::DateStart("2024-03-01"), boardusers::DateStart("2024-02-29").value() + 86400);
  // Besides days past the end of a month and a zero month or day, the list has forms such as
  // "2024- 1- 1" and "2024-+1-01", which a lenient number parser would take. A refusal is an empty
  // result.
  for (const char* bad : {"2024-02-30", "2023-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-01-00",
                          "2024- 1- 1", "2024-+1-01", "2024/01/01", "24-01-01", "2024-01-011", ""})
    EXPECT_FALSE(boardusers::DateStart(bad)) << bad;
}

}  // namespace
