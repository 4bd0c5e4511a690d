/*
 * Drives the editors of a user record's fields with scripted keys, then checks the screen, the
 * blanked rows and the bytes of the users file. Tables describe each number editor, yes/no
 * question and letter menu, and the tests loop over them with a new FieldRig for each run, so no
 * stored value carries over to the next. Prompts and messages are read from the screens the
 * backend keeps at each wait for a key and each sleep, because their rows are blank again once Run
 * returns. Stored values are read back from disk into a fresh record.
 */
#include <gtest/gtest.h>

#include "field_editor_checks.h"

namespace {

using fieldtests::BlankRows;
using fieldtests::Centred;
using fieldtests::FieldRig;
using fieldtests::OnlyChanged;
using testsupport::HasText;
namespace f = shared::fields;

// Two line-drawing characters of the DOS code page, one byte to a screen cell, so the arrow takes
// four columns with its space. The tables below build their prompts from it while they are
// initialised, so it has to stay above them.
const std::string kArrow = "\xC4\xC4> ";

// inputColumn is given apart from the prompt because the two do not always touch: the prompt of
// 'S' is 33 characters from column 20 and its input starts at 53, while that of 'W' is 34 from
// column 10 and its input starts at 45, not 44.
struct NumberEditor {
  unsigned char key;
  std::string prompt;
  int promptColumn, promptColour, inputColumn, maxLength;
  // The exact set of rows left blank after the run: a row too many fails the test as surely as one
  // too few.
  std::vector<int> rowsCleared;
  int offset, size;  // the field
};

// The input lengths just hold the longest limit with its sign: 11 for "-2147483648", 6 for
// "-32768". A field of size 2 is read as 16 bits, one of size 4 as 32.
const NumberEditor kEditors[] = {
    {'S', "Enter the New Security Level " + kArrow, 20, 8, 53, 5, {21, 22, 23}, f::SecurityLevel.offset, 2},
    {'T', "Enter Time Left Today " + kArrow, 20, 8, 46, 6, {20, 21, 22}, f::TimeLeftToday.offset, 2},
    {'C', "How many calls has this user made? " + kArrow, 15, 12, 54, 5, {20, 21, 22}, f::CallCount.offset, 2},
    {'E', "Enter new number of Uploads " + kArrow, 10, 13, 42, 11, {21}, f::UploadCount.offset, 4},
    {'W', "Enter new number of Downloads " + kArrow, 10, 12, 45, 11, {21}, f::DownloadCount.offset, 4},
    {'M', "Enter the Number of Messages Posted " + kArrow, 10, 7, 50, 11, {21}, f::MessageCount.offset, 4},
    {'K', "Enter Kilobytes Downloaded " + kArrow, 20, 5, 51, 11, {21}, f::KilobytesDownloaded.offset, 4},
    {'Y', "Enter Kilobytes Uploaded " + kArrow, 20, 5, 49, 11, {21}, f::KilobytesUploaded.offset, 4},
};

// Throws for an unknown key, so a slip in a case table fails the test instead of checking another
// editor's field. The reference is into the static table and outlives the call.
const NumberEditor& Editor(unsigned char key) {
  for (const auto& e : kEditors)
    if (e.key == key) return e;
  throw std::logic_error("no such editor");
}

// Widens both field sizes to one type, so a single case table can hold 16-bit and 32-bit answers.
int64_t FieldValue(const shared::UserRecord& r, const NumberEditor& e) {
  return e.size == 2 ? r.Get(shared::Int16Field{e.offset}) : r.Get(shared::Int32Field{e.offset});
}

TEST(NumberEditors, PromptFieldAndClearedRows) {
  for (const auto& e : kEditors) {
    FieldRig rig;
    // 1 is an answer all eight editors accept; 0 would not do, since 'C' refuses it.
    rig.Run(e.key, "1\r");
    const auto& atFirstKey = rig.backend.waits().front().screen;
    EXPECT_TRUE(HasText(atFirstKey, 21, e.promptColumn, e.prompt, e.promptColour)) << e.key;
    // The empty input field shows as maxLength spaces in its own colours, 14 on 1, before anything
    // is typed.
    EXPECT_TRUE(HasText(atFirstKey, 21, e.inputColumn, std::string(e.maxLength, ' '), 14, 1)) << e.key;
    EXPECT_EQ(BlankRows(rig.screen()), e.rowsCleared) << e.key;
    EXPECT_FALSE(rig.KeptScreen()) << e.key;
  }
}

// Every answer that passes is stored at once; only its field changes.
TEST(NumberEditors, AcceptedAnswersAreWritten) {
  struct Case {
    unsigned char key;
    const char* typed;
    int64_t stored;
  };
  // The lower limits are -32767 and -2147483647, one short of what the types can hold. A lone
  // minus sign counts as zero, so 'S' stores 0 for it.
  const Case cases[] = {
      {'S', "32767", 32767},       {'S', "0", 0},     {'S', "-", 0},           {'T', "-32767", -32767},
      {'T', "32767", 32767},       {'C', "1", 1},     {'C', "32767", 32767},   {'E', "2147483647", 2147483647},
      {'E', "-2147483647", -2147483647}, {'W', "-5", -5}, {'M', "0", 0},    {'K', "123456", 123456},
      {'Y', "99", 99},
  };
  for (const Case& c : cases) {
    FieldRig rig;
    const auto& e = Editor(c.key);
    rig.Run(c.key, std::string(c.typed) + "\r");
    // A refusal holds its message with a sleep, so no sleep means that the answer passed without
    // one.
    EXPECT_TRUE(rig.backend.sleeps().empty()) << c.key << " " << c.typed;
    EXPECT_FALSE(rig.KeptScreen()) << c.key << " " << c.typed;
    std::string after = rig.board.usersBytes();
    EXPECT_TRUE(OnlyChanged(rig.before, after, e.offset, e.size)) << c.key << " " << c.typed;
    shared::UserRecord onDisk;
    rig.st.userFile.ReadRecord(fieldtests::kRecord, onDisk);
    EXPECT_EQ(FieldValue(onDisk, e), c.stored) << c.key << " " << c.typed;
  }
}

TEST(NumberEditors, RefusedAnswersShowTheirMessageWriteNothing) {
  const std::string range = "You Can't Enter Values Less than -2,147,483,647 or more than 2,147,483,647!!";
  struct Case {
    unsigned char key;
    const char* typed;
    std::string message;
    int column;  // 0: centred
    int colour;
    double seconds;
  };
  // Values lie one step outside each limit where they can. 99999999999 fills the whole input
  // field: cut to 32 bits it would be 1215752191, which is within the range and would be stored,
  // so the check has to come before any narrowing.
  const Case cases[] = {
      {'S', "32768", "Please enter a number in the range of '0' to '32767'.", 14, 9, 2},
      {'S', "-1", "A security level is NOT negative!", 0, 9, 2},
      {'T', "-32768", "Please enter a number in the range of -32767 to 32767.", 15, 9, 2},
      {'T', "32768", "Please enter a number in the range of -32767 to 32767.", 15, 9, 2},
      {'C', "0", "You cannot enter zero.", 0, 14, 2},
      {'C', "-", "You cannot enter zero.", 0, 14, 2},
      {'C', "-5", "Gee, I've never heard of someone who calls LESS than never! :)", 0, 14, 4},
      {'C', "32768", "You cannot enter numbers higher than 32,767!", 15, 14, 2},
      {'E', "2147483648", range, 0, 15, 3},
      {'E', "-2147483648", range, 0, 15, 3},
      {'W', "99999999999", range, 0, 14, 5},
      {'M', "-2147483648", range, 0, 14, 5},
      {'K', "2147483648", range, 0, 14, 5},
      {'Y', "2147483648", range, 0, 14, 3},
  };
  for (const Case& c : cases) {
    FieldRig rig;
    rig.Run(c.key, std::string(c.typed) + "\r");
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u) << c.key << " " << c.typed;
    EXPECT_EQ(sleeps[0].seconds, c.seconds) << c.key << " " << c.typed;
    int column = c.column ? c.column : Centred(c.message);
    // The message is looked for on the screen as it was during the sleep; by the end of the run
    // row 21 must be blank again.
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, column, c.message, c.colour)) << c.key << " " << c.typed;
    EXPECT_TRUE(testsupport::RowBlank(rig.screen(), 21)) << c.key << " " << c.typed;
    EXPECT_TRUE(rig.KeptScreen()) << c.key << " " << c.typed;
    EXPECT_EQ(rig.board.usersBytes(), rig.before) << c.key << " " << c.typed;
  }
}

TEST(NumberEditors, EmptyAnswerAborts) {
  for (const auto& e : kEditors) {
    FieldRig rig;
    // Esc alone ends the input, with no Enter after it.
    rig.Run(e.key, "\x1b");
    auto sleeps = rig.backend.sleeps();
    ASSERT_EQ(sleeps.size(), 1u) << e.key;
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, 32, "Function Aborted!", 9)) << e.key;
    EXPECT_TRUE(rig.KeptScreen());
    EXPECT_EQ(rig.board.usersBytes(), rig.before) << e.key;
  }
}

struct Question {
  unsigned char key;
  std::string text;
  int column;
  std::vector<int> rowsCleared;
  shared::Int16Field field;
};

const Question kQuestions[] = {
    {'L', "Is this User Locked Out? (Y/N/Q) " + kArrow, 20, {20, 21, 22}, f::LockedOut},
    {'U', "Should I mark this user for deletion? (Y/N/Q) " + kArrow, 12, {21, 22, 23}, f::Deleted},
    {'!', "Is this User a NET poster? (Y/N/Q) " + kArrow, 20, {20, 21, 22}, f::NetStatus},
};

TEST(YesNoQuestions, AnswersAndOtherKeys) {
  struct Case {
    const char* keys;  // what is pressed, in order
    // -1 can stand for no write because the answers themselves store only 0 or 1.
    int stored;        // -1: nothing written
  };
  // Esc and the two halves of an arrow key only ask again; PgDn's scan
  // code is a "Q".
  const Case cases[] = {{"y", 1}, {"N", 0}, {"xY", 1}, {"\x1bn", 0}, {"Q", -1}, {"\x00\x51", -1}};
  for (const auto& q : kQuestions)
    for (const Case& c : cases) {
      FieldRig rig;
      // A C string ends at its first NUL, so the PgDn case would come out empty; keys that start
      // with NUL are taken as exactly two bytes.
      std::string keys(c.keys, c.keys[0] == 0 ? 2 : std::char_traits<char>::length(c.keys));
      rig.Run(q.key, keys);
      const std::string what = std::string(1, q.key) + " keys '" + c.keys + "'";
      // Both halves of an extended key must be used up, or the scan code would be left for the
      // next reader.
      EXPECT_EQ(rig.backend.pendingKeys(), 0u) << what;
      // Checks each wait, so the question must still stand in place after a key that was not an
      // answer, as after the "x" of "xY".
      for (const auto& w : rig.backend.waits())
        EXPECT_TRUE(HasText(w.screen, 21, q.column, q.text, 15)) << what;
      EXPECT_EQ(BlankRows(rig.screen()), q.rowsCleared) << what;
      EXPECT_TRUE(rig.backend.sleeps().empty()) << what;
      if (c.stored < 0) {
        EXPECT_TRUE(rig.KeptScreen()) << what;
        EXPECT_EQ(rig.board.usersBytes(), rig.before) << what;
      } else {
        EXPECT_FALSE(rig.KeptScreen()) << what;
        EXPECT_TRUE(OnlyChanged(rig.before, rig.board.usersBytes(), q.field.offset, 2)) << what;
        shared::UserRecord onDisk;
        rig.st.userFile.ReadRecord(fieldtests::kRecord, onDisk);
        EXPECT_EQ(onDisk.Get(q.field), c.stored) << what;
      }
    }
}

struct Menu {
  unsigned char key;
  int row21Column;
  std::string line;
  // Samples sit where the colour changes. In the '&' line the text starts at column 10, the first
  // "<" is at 26 in colour 7, the "N" at 27 in 14 and the ">" at 28 in 7 again.
  std::vector<std::pair<int, int>> colours;  // (column, colour) samples of row 21
  int arrowColumn;
  // One colour for each of the arrow's three visible cells; the test indexes all three, so a row
  // needs three entries.
  std::vector<int> arrowColours;
  shared::Int16Field field;
  // Letters must be upper case, since the test adds 32 to press the lower-case key: 'N' (78)
  // becomes 'n' (110). The values follow the field, not the order on screen: 'F' stores 2 and 'N'
  // 0.
  std::vector<std::pair<char, int>> letters;
};

const Menu kMenus[] = {
    {'&', 10, "Is this user a: <N>ovice, <E>xpert, or <S>uper-Expert? (<Q>uit)",
     {{10, 8}, {26, 7}, {27, 14}, {28, 7}, {37, 14}, {38, 7}, {50, 14}, {51, 7}, {67, 14}, {68, 7}},
     13, {15, 9, 1}, f::HelpLevel, {{'N', 0}, {'E', 1}, {'S', 2}}},
    {'I', 8, "<F>ull-Screen Editor, <L>ine Editor, <N>o Default, or <Q>uit?",
     {{8, 15}, {9, 14}, {10, 7}, {31, 14}, {32, 7}, {46, 14}, {47, 7}, {63, 14}, {64, 7}},
     10, {2, 10, 15}, f::DefaultEditor, {{'F', 2}, {'L', 1}, {'N', 0}}},
};

TEST(Menus, LayoutLettersAndSilentOtherKeys) {
  for (const auto& m : kMenus) {
    for (auto [letter, value] : m.letters) {
      FieldRig rig;
      // Other keys, Esc among them, print nothing.
      rig.Run(m.key, std::string("x\x1b") + static_cast<char>(letter + ('a' - 'A')));
      const auto& waits = rig.backend.waits();
      // Three keys make three waits. Equal screens at the first and third show that neither "x"
      // nor Esc printed anything.
      ASSERT_EQ(waits.size(), 3u) << m.key << letter;
      EXPECT_EQ(waits[0].screen, waits[2].screen) << m.key << letter;
      const auto& s = waits[0].screen;
      // Text takes its last column as included, hence the -1: the 63 characters of the '&' line
      // run from column 10 to 72.
      EXPECT_EQ(s.Text(21, m.row21Column, m.row21Column + static_cast<int>(m.line.size()) - 1), m.line) << m.key;
      for (auto [col, colour] : m.colours) EXPECT_EQ(s.at(21, col).fg, colour) << m.key << " column " << col;
      EXPECT_EQ(s.Text(22, m.arrowColumn, m.arrowColumn + 2), "\xC4\xC4>") << m.key;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(s.at(22, m.arrowColumn + k).fg, m.arrowColours[k]) << m.key;
      EXPECT_EQ(BlankRows(rig.screen()), (std::vector<int>{21, 22})) << m.key;
      EXPECT_FALSE(rig.KeptScreen());
      EXPECT_TRUE(OnlyChanged(rig.before, rig.board.usersBytes(), m.field.offset, 2)) << m.key << letter;
      shared::UserRecord onDisk;
      rig.st.userFile.ReadRecord(fieldtests::kRecord, onDisk);
      EXPECT_EQ(onDisk.Get(m.field), value) << m.key << letter;
    }
    // Quitting a menu writes nothing, yet the screen does not count as kept, unlike "Q" at a
    // yes/no question. KeptScreen therefore does not tell whether something was stored.
    FieldRig rig;
    rig.Run(m.key, "q");
    EXPECT_FALSE(rig.KeptScreen()) << m.key;
    EXPECT_EQ(BlankRows(rig.screen()), (std::vector<int>{21, 22})) << m.key;
    EXPECT_EQ(rig.board.usersBytes(), rig.before) << m.key;
  }
}

TEST(ChatQuestion, EchoesTheChoiceForASecond) {
  struct Case {
    const char* keys;
    const char* echo;
    int stored;  // -1: nothing written
  };
  const Case cases[] = {{"a", "Available", 0}, {"xU", "Unavailable", 1}, {"\x1bq", "Quit", -1}};
  for (const Case& c : cases) {
    FieldRig rig;
    rig.Run('*', c.keys);
    // The line is compared whole first, then in pieces for its colours: 14 for the letters to
    // press, 8 for the words around them.
    const auto& first = rig.backend.waits().front().screen;
    EXPECT_EQ(first.Text(21, 4, 76),
              "Is this User <A>vailable or <U>navailable for InterNode Chat? <Q> to Quit");
    EXPECT_TRUE(HasText(first, 21, 4, "Is this User <", 8));
    EXPECT_TRUE(HasText(first, 21, 18, "A", 14));
    EXPECT_TRUE(HasText(first, 21, 19, ">vailable or <", 8));
    EXPECT_TRUE(HasText(first, 21, 33, "U", 14));
    EXPECT_TRUE(HasText(first, 21, 67, "Q", 14));
    EXPECT_TRUE(HasText(first, 21, 68, "> to Quit", 8));
    EXPECT_TRUE(HasText(first, 22, 6, kArrow, 8));
    auto sleeps = rig.backend.sleeps();
    // Here the one sleep follows every choice, Quit included, and shows the echo rather than a
    // refusal.
    ASSERT_EQ(sleeps.size(), 1u) << c.keys;
    EXPECT_EQ(sleeps[0].seconds, 1) << c.keys;
    // The arrow starts at column 6 and is four cells wide, so the echoed word begins at 10.
    EXPECT_TRUE(HasText(sleeps[0].screen, 22, 10, c.echo, 15)) << c.keys;
    EXPECT_EQ(BlankRows(rig.screen()), (std::vector<int>{21, 22})) << c.keys;
    EXPECT_FALSE(rig.KeptScreen()) << c.keys;
    if (c.stored < 0) {
      EXPECT_EQ(rig.board.usersBytes(), rig.before) << c.keys;
    } else {
      EXPECT_TRUE(OnlyChanged(rig.before, rig.board.usersBytes(), f::ChatStatus.offset, 2)) << c.keys;
      shared::UserRecord onDisk;
      rig.st.userFile.ReadRecord(fieldtests::kRecord, onDisk);
      EXPECT_EQ(onDisk.Get(f::ChatStatus), c.stored) << c.keys;
    }
  }
}

}  // namespace
