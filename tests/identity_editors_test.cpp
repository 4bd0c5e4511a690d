/*
 * Types commands and answers into the record editor through a scripted keyboard and checks what it
 * shows and stores. Each case builds a fresh rig, sets the clock first where a date is judged, and
 * calls Run with a command key and the keys that follow. The rig then holds the screens seen at
 * key waits and at timed messages, and the user file is compared with the bytes kept in
 * rig.before. Two helpers check the usual outcomes, stored or refused; the date editors can also
 * show findings, and a rename must keep the name table and index in step.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "editor/editing_frame.h"
#include "field_editor_checks.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "shared/user_index.h"

namespace {

using fieldtests::BlankRows;
using fieldtests::Centred;
using fieldtests::FieldRig;
using fieldtests::OnlyChanged;
using testsupport::HasText;
namespace f = shared::fields;

const std::string kArrow = "\xC4\xC4> ";

// A stored text is its characters, one NUL, then blanks up to the field's size: "Abcdef" in 16
// bytes is 6 + 1 + 9. A text as long as the field would lose its NUL to the resize.
std::string Padded(const std::string& text, int size) {
  std::string out = text + '\0';
  out.resize(size, ' ');
  return out;
}

// Reads the file again instead of using the record the editor holds in memory, so the checks see
// what was written.
shared::UserRecord OnDisk(FieldRig& rig) {
  shared::UserRecord r;
  rig.st.userFile.ReadRecord(fieldtests::kRecord, r);
  return r;
}

// An accepted answer: no wait, the redraw asked for, and in the file only the
// field, holding exactly its new bytes.
void ExpectStored(FieldRig& rig, shared::TextField field, const std::string& text, const std::string& what) {
  EXPECT_FALSE(rig.KeptScreen()) << what;
  EXPECT_TRUE(OnlyChanged(rig.before, rig.board.usersBytes(), field.offset, field.size)) << what;
  EXPECT_EQ(OnDisk(rig).RawText(field), Padded(text, field.size)) << what;
}

struct Refusal {
  std::string message;
  int row, column;  // column 0: centred
  int colour;
  double seconds;
};

void ExpectRefused(FieldRig& rig, const Refusal& r, const std::string& what) {
  auto sleeps = rig.backend.sleeps();
  // ASSERT leaves only this helper, before sleeps[0] is read; the calling test goes on.
  ASSERT_EQ(sleeps.size(), 1u) << what;
  EXPECT_EQ(sleeps[0].seconds, r.seconds) << what;
  EXPECT_TRUE(HasText(sleeps[0].screen, r.row, r.column ? r.column : Centred(r.message), r.message, r.colour))
      << what;
  EXPECT_TRUE(rig.KeptScreen()) << what;
  EXPECT_EQ(rig.board.usersBytes(), rig.before) << what;
}

struct IdentityEditor {
  unsigned char key;
  std::string prompt;
  // The input starts where the prompt ends: for the name, 20 + 15 characters + 4 for the arrow is
  // 39. The phone number leaves one column between: 20 + 27 + 4 is 51, and its input starts at 52.
  int promptColumn, promptColour, inputColumn, maxLength;
  std::vector<int> rowsCleared;
};

TEST(IdentityEditors, PromptFieldAndClearedRows) {
  const IdentityEditor editors[] = {
      {'N', "Enter New Name " + kArrow, 20, 10, 39, 30, {21}},
      {'A', "Enter New Address " + kArrow, 20, 7, 42, 30, {20, 21}},
      {'P', "Enter the New Password " + kArrow, 20, 10, 47, 15, {20, 21}},
      {'H', "Enter the New Phone Number " + kArrow, 20, 10, 52, 12, {20, 21}},
      {'D', "Enter the New Birth Date " + kArrow, 20, 11, 49, 8, {20, 21, 22}},
      {'O', "Enter the Date of the First Call " + kArrow, 15, 11, 52, 8, {20, 21, 22}},
  };
  // Goes with editors by position, so both need the same order and length. Each answer must differ
  // from the stored value, or the check that the file changed would fail.
  const char* accepted[] = {"Zed Zane", "Dover", "pass", "1-2-3", "04/13/71", "01/03/93"};
  for (size_t k = 0; k < std::size(editors); ++k) {
    const auto& e = editors[k];
    FieldRig rig;
    // Both dates must pass under this clock: a birth in 71 is 24 years back, and a first call in
    // 93 lies in the past.
    rig.backend.SetDate("06-15-1995");
    rig.Run(e.key, std::string(accepted[k]) + "\r");
    // At the first wait the prompt is up and nothing is typed yet, so the whole input field shows
    // as blanks in its own colours.
    const auto& atFirstKey = rig.backend.waits().front().screen;
    EXPECT_TRUE(HasText(atFirstKey, 21, e.promptColumn, e.prompt, e.promptColour)) << e.key;
    EXPECT_TRUE(HasText(atFirstKey, 21, e.inputColumn, std::string(e.maxLength, ' '), 14, 1)) << e.key;
    EXPECT_EQ(BlankRows(rig.screen()), e.rowsCleared) << e.key;
    EXPECT_TRUE(rig.backend.sleeps().empty()) << e.key;
    EXPECT_NE(rig.board.usersBytes(), rig.before) << e.key;
  }
}

TEST(IdentityEditors, EmptyAnswerAborts) {
  for (unsigned char key : {'N', 'A', 'P', 'H', 'D', 'O'}) {
    FieldRig rig;
    // Esc ends an answer as Enter does, so as the first key it leaves an empty one.
    rig.Run(key, "\x1b");
    ExpectRefused(rig, {"Function Aborted!", 21, 32, 9, 1}, std::string(1, key));
  }
}

// A board whose index holds an entry for each user, deliberately out of
// order, so that a test can tell whether the rename rewrote it.
struct RenameRig : FieldRig {
  RenameRig() {
    entries = {{CRC32("Cy Cole"), 3}, {CRC32("Ann Alder"), 1}, {CRC32("John Doe"), 2}};
    board.dir.Write("MWORK/USERS.IDX", Bytes(entries));
    // The message is wiped by the time Run returns, so each screen change is watched for it. The
    // hook holds this, so a rig must stay where it was built.
    backend.onChanged = [this](const platform::Screen& s) {
      if (s.Text(21).find("Updating User Records") != std::string::npos) updating = s;
    };
  }
  static int32_t CRC32(const char* name) { return shared::CRC32STR(name); }
  // An index entry is six bytes, the key in four and the record number in two, low byte first:
  // record 3 ends its entry with 03 00. The cast to unsigned keeps the sign of a negative key out
  // of the shifts.
  static std::string Bytes(const std::vector<std::pair<int32_t, int16_t>>& e) {
    std::string out;
    for (auto [crc, rec] : e) {
      auto c = static_cast<uint32_t>(crc);
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(c >> (8 * k)));
      out.push_back(static_cast<char>(rec));
      out.push_back(static_cast<char>(rec >> 8));
    }
    return out;
  }
  std::string index() const { return board.dir.Read("MWORK/USERS.IDX"); }
  std::vector<std::pair<int32_t, int16_t>> entries;
  std::optional<platform::Screen> updating;
};

TEST(NameEditor, RenameUpdatesFieldTableAndIndex) {
  RenameRig rig;
  rig.Run('n', "mary jones\x1b");  // Esc takes the answer as Enter would
  ExpectStored(rig, f::Name, "Mary Jones", "rename");
  EXPECT_EQ(rig.st.UserNameTable[2], "Mary Jones");
  EXPECT_EQ(rig.st.UserNameTable[1], "Ann Alder");
  ASSERT_TRUE(rig.updating.has_value());
  EXPECT_TRUE(HasText(*rig.updating, 21, Centred("Updating User Records...Please wait..."),
                      "Updating User Records...Please wait...", 31));
  EXPECT_TRUE(testsupport::RowBlank(rig.screen(), 21));

  // The index: every record once, the new key on record 2, in the board's
  // order (ascending as unsigned).
  std::vector<std::pair<uint32_t, int16_t>> want = {
      {static_cast<uint32_t>(RenameRig::CRC32("Cy Cole")), 3},
      {static_cast<uint32_t>(RenameRig::CRC32("Ann Alder")), 1},
      {static_cast<uint32_t>(RenameRig::CRC32("Mary Jones")), 2}};
  // Sorting as unsigned puts a key with its top bit set after those without; as int32_t it would
  // be negative and come first. The cast back below changes the type but not the stored bytes.
  std::sort(want.begin(), want.end());
  std::vector<std::pair<int32_t, int16_t>> wantSigned;
  for (auto [crc, rec] : want) wantSigned.emplace_back(static_cast<int32_t>(crc), rec);
  EXPECT_EQ(rig.index(), RenameRig::Bytes(wantSigned));
}

TEST(NameEditor, SameNameInOtherCaseAndBlankNamesWriteNothing) {
  {
    RenameRig rig;
    std::string index = rig.index();
    // Name case is applied before the comparison: "JOHN DOE" becomes the stored "John Doe", so it
    // counts as no change and not even the updating message appears.
    rig.Run('N', "JOHN DOE\r");
    EXPECT_TRUE(rig.backend.sleeps().empty());
    EXPECT_FALSE(rig.updating.has_value());
    EXPECT_EQ(rig.board.usersBytes(), rig.before);
    EXPECT_EQ(rig.index(), index);
    EXPECT_EQ(rig.st.UserNameTable[2], "John Doe");
  }
  {
    RenameRig rig;
    std::string index = rig.index();
    // Blanks are not an empty answer, so this is refused as invalid instead of aborted.
    rig.Run('N', "   \r");
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].seconds, 1);
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, Centred("Invalid Name"), "Invalid Name", 9));
    // The one refusal that lets the record screen redraw.
    EXPECT_FALSE(rig.KeptScreen());
    EXPECT_EQ(rig.board.usersBytes(), rig.before);
    EXPECT_EQ(rig.index(), index);
  }
}

// The last record's name is what start-up tells a user file by: one that
// does not begin with "A" to "z" as stored would keep the editor from ever
// starting on the board again.
TEST(NameEditor, TheLastRecordOnlyTakesANameTheBoardStartsWith) {
  struct Case {
    std::string typed;
    int16_t record;
    std::string stored;  // empty: refused
  };
  // The first byte decides. "7" (0x37) and a blank (0x20) lie below "A" (0x41), and "{" (0x7B) is
  // one past "z" (0x7A). "[" and "`" are no letters but lie between "Z" and "a", so they pass.
  // Records 1 and 2 are not the last of the three and take names that record 3 refuses.
  const std::vector<Case> cases = {
      {"7 of nine\r", 3, ""},
      {"  zed\r", 3, ""},  // blanks before the name are stored with it
      {"{curly\r", 3, ""},
      {"zed\r", 3, "Zed"},  // "z" is the last byte taken, and stored as "Z"
      {"`tick\r", 3, "`Tick"},
      {"[bracket\r", 3, "[Bracket"},
      {"  zed\r", 2, "  Zed"},  // any other record takes it as before
      {"7 of nine\r", 1, "7 Of Nine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + " on record " + std::to_string(c.record));
    RenameRig rig;
    rig.st.CurrentRecord = c.record;
    // The number alone does not move the editor: the record it works on is held in st and has to
    // be loaded too.
    editor::ReadCurrentRecord(rig.st.userFile, rig.st);
    std::string index = rig.index();
    std::string name(rig.st.UserNameTable[c.record]);
    rig.Run('N', c.typed);
    shared::UserRecord onDisk;
    rig.st.userFile.ReadRecord(c.record, onDisk);
    if (!c.stored.empty()) {
      EXPECT_EQ(onDisk.FieldText(f::Name), c.stored);
      EXPECT_EQ(rig.st.UserNameTable[c.record], c.stored);
      continue;
    }
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].seconds, 1);
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, Centred("Invalid Name"), "Invalid Name", 9));
    EXPECT_FALSE(rig.KeptScreen()) << "the record is drawn again";
    EXPECT_FALSE(rig.updating.has_value());
    EXPECT_EQ(rig.board.usersBytes(), rig.before);
    EXPECT_EQ(rig.index(), index);
    EXPECT_EQ(rig.st.UserNameTable[c.record], name);
  }
}

TEST(NameEditor, FailedIndexUpdateKeepsTheOldName) {
  RenameRig rig;
  std::string index = rig.index();
  // The fault strikes the rename step of replacing the index, and ENOSPC reaches the caller as 61.
  // User file, index and name table must then all hold the old name, or they would disagree about
  // record 2.
  platform::faults::Inject(platform::faults::Op::Rename, ENOSPC);
  try {
    rig.Run('N', "mary jones\r");
    ADD_FAILURE() << "the failure was not reported";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(e.number(), 61);
  }
  // No fixture clears the faults for this test, and a leftover one would hit later tests.
  platform::faults::ClearAll();
  EXPECT_EQ(rig.board.usersBytes(), rig.before);
  EXPECT_EQ(rig.index(), index);
  EXPECT_EQ(rig.st.UserNameTable[2], "John Doe");
}

TEST(NameEditor, BoardWithoutIndexStillRenames) {
  // The plain rig has no index file, unlike RenameRig, and a rename must not make one.
  FieldRig rig;
  rig.Run('N', "mary jones\r");
  ExpectStored(rig, f::Name, "Mary Jones", "rename");
  EXPECT_FALSE(rig.board.dir.Exists("MWORK/USERS.IDX"));
}

TEST(AddressEditor, LayoutLineAndNameCase) {
  FieldRig rig;
  rig.Run('A', "new york, ny\r");
  const auto& atFirstKey = rig.backend.waits().front().screen;
  // The layout line starts above the input, in the same column 42: "[City]" takes 6 columns up to
  // 48, and ", " two more up to 50.
  EXPECT_TRUE(HasText(atFirstKey, 20, 42, "[City]", 8));
  EXPECT_TRUE(HasText(atFirstKey, 20, 48, ", ", 14));
  EXPECT_TRUE(HasText(atFirstKey, 20, 50, "[State (Abbreviation)]", 8));
  ExpectStored(rig, f::Address, "New York, Ny", "address");
}

TEST(PasswordEditor, MaskedAndNameCased) {
  FieldRig rig;
  rig.Run('P', "abcdef\r");
  // At the Enter the field shows one "*" per character.
  const auto& atEnter = rig.backend.waits().back().screen;
  // Six asterisks and nine blanks fill the 15 columns of the input. The screen was kept before the
  // Enter was handled, while the field was still up.
  EXPECT_TRUE(HasText(atEnter, 21, 47, "******         ", 14, 1));
  ExpectStored(rig, f::Password, "Abcdef", "password");
  EXPECT_EQ(OnDisk(rig).RawText(f::Password), std::string("Abcdef\0         ", 16));
}

TEST(PasswordEditor, OldPasswordFirstWithBbsSwitch) {
  const std::string first = "For Security Reasons, Enter the OLD Password FIRST " + kArrow;
  {
    FieldRig rig("/BBS");
    // Three answers: a reply to the first prompt, the old password and the new one. What the first
    // reply says does not matter; the loop below leaves it empty and gets as far. Each key has its
    // own wait, so waits[2] follows "xy", waits[3] comes before the "S" of "Secret" and waits[5]
    // after its "Se".
    rig.Run('P', "xy\rSecret\rnewpass\r");
    const auto& waits = rig.backend.waits();
    EXPECT_TRUE(HasText(waits[0].screen, 21, 13, first, 7));
    // The plain line echoes a "*" for each character.
    EXPECT_TRUE(HasText(waits[2].screen, 21, 13 + static_cast<int>(first.size()), "**", 7));
    EXPECT_TRUE(HasText(waits[3].screen, 21, 20, "Enter the OLD Password " + kArrow, 10));
    EXPECT_TRUE(HasText(waits[5].screen, 21, 47, "**", 14, 1));
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, Centred("Ok."), "Ok.", 14));
    EXPECT_EQ(sleeps[0].seconds, 1);
    ExpectStored(rig, f::Password, "Newpass", "with the old password");
  }
  // A wrong old password (the stored one is "Secret", compared with case)
  // ends the command silently; the new password is not asked for.
  for (const char* wrong : {"secret", "Secre", ""}) {
    FieldRig rig("NOPROTO /BBS");
    rig.Run('P', std::string("\r") + wrong + "\rnewpass\r");
    EXPECT_TRUE(rig.backend.sleeps().empty()) << wrong;
    EXPECT_FALSE(rig.KeptScreen()) << wrong;
    // The 7 letters of "newpass" and its Enter are still in the queue, so no prompt has read them.
    EXPECT_EQ(rig.backend.pendingKeys(), 8u) << wrong;
    EXPECT_EQ(rig.board.usersBytes(), rig.before) << wrong;
  }
}

TEST(PhoneEditor, AcceptedAndRefused) {
  const Refusal form = {"The Number MUST be in the form XXX-XXX-XXXX! [X = ANY NUMBER!!]", 21, 9, 9, 4};
  const Refusal dashes = {"The Phone Number MUST be in the form XXX-XXX-XXXX!", 21, 15, 9, 2};
  struct Case {
    const char* typed;
    const Refusal* refusal;  // nullptr: accepted
  };
  // The lengths of the groups are not enforced: "1-2-3" is stored as typed. Two dashes alone are
  // not enough either, as "000-555-123" and "--" are refused.
  const Case cases[] = {{"555:123:4567", &form}, {" 555-123-456", &form}, {"555-123", &dashes},
                        {"000-555-123", &dashes}, {"--", &dashes},      {"1-2-3", nullptr},
                        {"800-555-1212", nullptr}};
  for (const Case& c : cases) {
    FieldRig rig;
    rig.Run('H', std::string(c.typed) + "\r");
    if (c.refusal) {
      ExpectRefused(rig, *c.refusal, c.typed);
      EXPECT_TRUE(testsupport::RowBlank(rig.screen(), 21)) << c.typed;
    } else {
      ExpectStored(rig, f::PhoneNumber, c.typed, c.typed);
    }
  }
}

struct DateCase {
  const char* date;  // system date
  const char* typed;
  // What is shown: the rows of findings, or a refusal, or nothing (stored).
  std::vector<int> findingRows;
  const Refusal* refusal;
};

const Refusal kBirthForm = {"The Birth Date MUST be in the form 'MM/DD/YY'!", 21, 0, 9, 2};
const Refusal kFirstForm = {"The New Date MUST be in the form 'MM/DD/YY'!", 21, 0, 9, 2};
const Refusal kDigits = {"The Number MUST be in the form XX/XX/XX! [X = ANY NUMBER!!]", 21, 0, 9, 4};

// The texts and colours of the findings, by row.
void ExpectFindings(const platform::Screen& s, const std::vector<int>& rows, const std::string& typed,
                    const std::string& firstCallRow23) {
  // Going through a number drops a leading zero, so "06" would be looked for as "6". stoi throws
  // without digits at these places, so the helper is for dates that got as far as the findings.
  auto month = std::to_string(std::stoi(typed.substr(0, 2)));
  auto day = std::to_string(std::stoi(typed.substr(3, 2)));
  bool has20 = std::count(rows.begin(), rows.end(), 20), has21 = std::count(rows.begin(), rows.end(), 21),
       has23 = std::count(rows.begin(), rows.end(), 23);
  if (has20) {
    EXPECT_TRUE(HasText(s, 20, 20, "A year does NOT have " + month + " months!!", 2)) << typed;
  }
  if (has21) {
    EXPECT_TRUE(HasText(s, 21, 20, "A month does NOT have " + day + " days!!", 10)) << typed;
  }
  if (has23) {
    // An empty text stands for the birth date editor, whose row 23 has its own words and colour.
    if (firstCallRow23.empty()) {
      EXPECT_TRUE(HasText(s, 23, 20, "I Didn't think you were THAT young!!", 4)) << typed;
    } else {
      EXPECT_TRUE(HasText(s, 23, 20, firstCallRow23, 10)) << typed;
    }
  }
  for (int row : {20, 21, 23}) {
    if (!std::count(rows.begin(), rows.end(), row)) {
      EXPECT_FALSE(s.Text(row).find("does NOT have") != std::string::npos ||
                   s.Text(row).find("THAT young") != std::string::npos ||
                   s.Text(row).find("AFTER TODAY") != std::string::npos)
          << typed << " row " << row;
    }
  }
}

TEST(BirthDateEditor, ChecksInOrderUnderTwoCenturies) {
  // The age test subtracts years and ignores month and day: on 06-15-1995 the year 85 gives 10 and
  // is too young, while 12/25/84 gives 11 and passes, though that birthday is still to come. Under
  // the 2026 clock 71 is read as 1971, but 99 in 1995 is not taken back a century and counts as
  // too young. Findings add up, so 13/40/99 shows three at once.
  const DateCase cases[] = {
      {"06-15-1995", "13/40/99", {20, 21, 23}, nullptr},
      {"06-15-1995", "12/25/84", {}, nullptr},
      {"06-15-1995", "12/25/85", {23}, nullptr},
      {"06-15-1995", "12/5/60", {}, &kBirthForm},
      {"06-15-1995", "12-25-84", {}, &kBirthForm},
      {"06-15-1995", "00/00/00", {}, &kBirthForm},
      {"06-15-1995", "1a/25/84", {}, &kDigits},
      {"06-15-1995", "00/13/84", {}, &kBirthForm},  // its numeric value is 0
      {"06-15-1995", "12/00/84", {}, nullptr},      // a day 0 passes
      {"06-15-1995", "13/12/80", {20}, nullptr},
      // Born before 2000 under today's clock; ten years is too young.
      {"06-15-2026", "04/12/71", {}, nullptr},
      {"06-15-2026", "12/25/99", {}, nullptr},
      {"06-15-2026", "12/25/15", {}, nullptr},
      {"06-15-2026", "12/25/16", {23}, nullptr},
      {"06-15-2026", "01/01/26", {23}, nullptr},
      {"01-01-2000", "12/31/89", {}, nullptr},
      {"01-01-2000", "12/31/90", {23}, nullptr},
  };
  for (const DateCase& c : cases) {
    FieldRig rig;
    rig.backend.SetDate(c.date);
    rig.Run('D', std::string(c.typed) + "\r");
    std::string what = std::string(c.typed) + " on " + c.date;
    if (c.refusal) {
      ExpectRefused(rig, *c.refusal, what);
    } else if (c.findingRows.empty()) {
      ExpectStored(rig, f::BirthDate, c.typed, what);
    } else {
      auto sleeps = rig.backend.sleeps();
      ASSERT_EQ(sleeps.size(), 1u) << what;
      EXPECT_EQ(sleeps[0].seconds, 4) << what;
      ExpectFindings(sleeps[0].screen, c.findingRows, c.typed, "");
      EXPECT_EQ(BlankRows(rig.screen()), (std::vector<int>{20, 21, 22, 23})) << what;
      EXPECT_TRUE(rig.KeptScreen()) << what;
      EXPECT_EQ(rig.board.usersBytes(), rig.before) << what;
    }
  }
}

TEST(FirstCallEditor, ChecksInOrderUnderTwoCenturies) {
  const std::string after = "The caller CANNOT have called AFTER TODAY!!";
  // Today passes and tomorrow does not: 06/15/95 against 06/16/95. Unlike a birth date, the first
  // finding ends the checks: 12/32/99 in 1995 has a wrong day and also lies in the future, but
  // shows row 21 alone. Under the 2026 clock 99 is read as 1999, so 12/31/99 is stored.
  const DateCase cases[] = {
      {"06-15-1995", "06/15/95", {}, nullptr},
      {"06-15-1995", "05/31/95", {}, nullptr},
      {"06-15-1995", "06/16/95", {23}, nullptr},
      {"06-15-1995", "07/01/95", {23}, nullptr},
      {"06-15-1995", "01/01/96", {23}, nullptr},
      {"06-15-1995", "13/01/95", {20}, nullptr},  // only the first finding
      {"06-15-1995", "12/32/99", {21}, nullptr},
      {"06-15-1995", "1/1/95", {}, &kFirstForm},
      {"06-15-1995", "06-15-95", {}, &kFirstForm},
      {"06-15-1995", "06/15/9x", {}, &kDigits},
      // First calls before 2000 under today's clock.
      {"06-15-2026", "01/02/93", {}, nullptr},
      {"06-15-2026", "06/15/26", {}, nullptr},
      {"06-15-2026", "06/16/26", {23}, nullptr},
      {"06-15-2026", "12/31/99", {}, nullptr},
  };
  for (const DateCase& c : cases) {
    FieldRig rig;
    rig.backend.SetDate(c.date);
    rig.Run('O', std::string(c.typed) + "\r");
    std::string what = std::string(c.typed) + " on " + c.date;
    if (c.refusal) {
      ExpectRefused(rig, *c.refusal, what);
    } else if (c.findingRows.empty()) {
      ExpectStored(rig, f::FirstCallDate, c.typed, what);
    } else {
      auto sleeps = rig.backend.sleeps();
      ASSERT_EQ(sleeps.size(), 1u) << what;
      EXPECT_EQ(sleeps[0].seconds, 4) << what;
      ExpectFindings(sleeps[0].screen, c.findingRows, c.typed, after);
      // Row 24 too, which the frame left alone.
      EXPECT_EQ(BlankRows(rig.screen()), (std::vector<int>{20, 21, 22, 23, 24})) << what;
      EXPECT_TRUE(rig.KeptScreen()) << what;
      EXPECT_EQ(rig.board.usersBytes(), rig.before) << what;
    }
  }
}

}  // namespace
