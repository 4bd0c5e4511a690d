/*
 * Scripted keys go through a console into BKINPUT, and what comes back is checked: the text, the
 * exit key, the cursor, the bells and the screen. Most behaviour sits in a table of cases that one
 * parameterized test plays, each on a fresh rig. Separate tests cover the cursor shape during
 * typing, the masked field and a field that starts with text. The keys have to be queued before
 * the call, since BKINPUT returns only after a key ends the input.
 */
#include "editor/bkinput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/test_support.h"

namespace {

// The console rig with the editor's keyboard on it.
struct InputRig : testsupport::ConsoleRig {
  editor::Keyboard keyboard{con};
};

// A key of a case: a character, or an extended key given as kExt + scan.
constexpr int kExt = 0x100;
// kExt lies above every byte value, so characters and scan codes can share one list: Right is 256
// + 77 = 333 and is sent as scan code 77.
constexpr int Right = kExt + 77, Left = kExt + 75, Del = kExt + 83, Ins = kExt + 82, Home = kExt + 71,
              End = kExt + 79, Up = kExt + 72, Down = kExt + 80, PgUp = kExt + 73, PgDn = kExt + 81,
              F1 = kExt + 59, F10 = kExt + 68;
constexpr int Bs = 8, Tab = 9, Enter = 13, Esc = 27;

// A byte such as \xC4 may turn negative here where char is signed; it still stays below kExt and
// so is typed as a character.
std::vector<int> Keys(std::string_view typed, std::vector<int> then = {}) {
  std::vector<int> keys(typed.begin(), typed.end());
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

struct Case {
  const char* name;
  std::vector<int> keys;
  int maxLength;
  int filter;
  bool exitsAllowed;
  std::string text;
  // For a character key this is its code (13, 27, 9), for an extended key the bare scan code
  // without kExt: Up gives 72.
  int exitKey;
  int cursorIndex;  // 1-based index of the cursor in the field on return
  int bells;
};

// A failing case is named in the report, not shown as the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

constexpr int kRow = 21, kCol = 40;

class BkinputCases : public ::testing::TestWithParam<Case> {};

// The effect of each case's keys: the text, the exit key, the cursor and
// the bells.
TEST_P(BkinputCases, Effect) {
  const Case& c = GetParam();
  InputRig rig;
  for (int k : c.keys) {
    if (k >= kExt)
      rig.backend.TypeScan(k - kExt);
    else
      rig.backend.TypeChar(k);
  }
  // Set before the call, because the field is expected in the colours the caller had chosen.
  rig.con.Color(14, 1);
  const editor::LineAnswer answer =
      editor::BKINPUT(rig.keyboard, kRow, kCol, c.maxLength, c.filter, "", c.exitsAllowed, false);
  EXPECT_EQ(answer.text, c.text);
  EXPECT_EQ(answer.exitKey, c.exitKey);
  // With the field at column 40, typing "12" leaves the cursor at column 42, and 42 - 40 + 1 gives
  // index 3.
  EXPECT_EQ(rig.con.CursorColumn() - kCol + 1, c.cursorIndex);
  EXPECT_EQ(rig.backend.bells(), c.bells);
  // A key left over would mean that the input ended earlier than the case says.
  EXPECT_EQ(rig.backend.pendingKeys(), 0u);
  // The field shows the text and blanks to its width, in the caller's colours.
  std::string shown = c.text + std::string(static_cast<size_t>(c.maxLength) - c.text.size(), ' ');
  // The padding is an unsigned difference, so a case's text must not be longer than its maxLength.
  EXPECT_TRUE(testsupport::HasText(rig.con.screen(), kRow, kCol, shown, 14, 1));
  EXPECT_FALSE(rig.con.screen().cursorVisible);
  EXPECT_EQ(rig.con.screen().shapeStart, 7);
}

// Filter -1 takes digits and a minus on the first column, while 0 also takes letters. The cursor
// may stand one past the last character, so a full field of 5 returns index 6. A minus is judged
// only when typed, which is why "3-5" can arise by inserting before it.
const Case kCases[] = {
    {"EnterInEmptyField", Keys("", {Enter}), 10, 0, false, "", 13, 1, 0},
    {"EscKeepsWhatWasTyped", Keys("12", {Esc}), 10, -1, false, "12", 27, 3, 0},
    {"SixthDigitRefused", Keys("123456", {Enter}), 5, -1, false, "12345", 13, 6, 1},
    {"RightInEmptyFieldBeeps", Keys("", {Right, Enter}), 5, 0, false, "", 13, 1, 1},
    {"LeftOnFirstColumnBeeps", Keys("ab", {Left, Left, Left, Enter}), 5, 0, false, "ab", 13, 1, 1},
    {"BackspaceOnFirstColumnBeeps", Keys("ab", {Left, Left, Bs, Enter}), 5, 0, false, "ab", 13, 1, 1},
    {"BackspaceAtEnd", Keys("abc", {Bs, Enter}), 5, 0, false, "ab", 13, 3, 0},
    {"DelOnMiddle", Keys("ABC", {Left, Left, Del, Enter}), 5, 0, false, "AC", 13, 2, 0},
    {"DelAfterLastBeeps", Keys("ABC", {Del, Enter}), 5, 0, false, "ABC", 13, 4, 1},
    {"BackspaceInMiddle", Keys("ABC", {Left, Left, Bs, Enter}), 5, 0, false, "BC", 13, 1, 0},
    {"OverwriteInMiddle", Keys("ABC", {Left, Left, 'X', Enter}), 5, 0, false, "AXC", 13, 3, 0},
    {"InsertInMiddle", Keys("ABC", {Left, Left, Ins, 'X', Enter}), 5, 0, false, "AXBC", 13, 3, 0},
    {"InsertIntoFullFieldBeeps", Keys("ABC", {Left, Ins, 'X', Enter}), 3, 0, false, "ABC", 13, 3, 1},
    {"OverwriteInFullField", Keys("ABC", {Left, 'X', Enter}), 3, 0, false, "ABX", 13, 4, 0},
    {"InsTwiceIsOverwrite", Keys("ABC", {Left, Ins, Ins, 'X', Enter}), 5, 0, false, "ABX", 13, 4, 0},
    {"MinusOnFirstColumn", Keys("-5", {Enter}), 5, -1, false, "-5", 13, 3, 0},
    {"MinusElsewhereRefused", Keys("5-", {Enter}), 5, -1, false, "5", 13, 2, 1},
    {"LetterAndPointRefused", Keys("a.7", {Enter}), 5, -1, false, "7", 13, 2, 2},
    {"DigitBeforeMinusInInsert", Keys("-5", {Left, Left, Ins, '3', Enter}), 5, -1, false, "3-5", 13, 2, 0},
    {"TildeRefusedBraceAccepted", Keys("~}", {Enter}), 5, 0, false, "}", 13, 2, 1},
    {"HighCharacterRefused", Keys("\xC4", {Enter}), 5, 0, false, "", 13, 1, 1},
    {"ExitKeysBeepWithoutExits", Keys("", {Home, End, Up, Down, PgUp, PgDn, F1, F10, Tab, Enter}), 5, 0, false, "",
     13, 1, 9},
    {"UpEndsWithExits", Keys("ab", {Up}), 5, 0, true, "ab", 72, 3, 0},
    {"TabEndsWithExits", Keys("ab", {Tab}), 5, 0, true, "ab", 9, 3, 0},
    {"HomeDoesNotMove", Keys("ab", {Home}), 5, 0, true, "ab", 71, 3, 0},
    {"OtherExtendedKeyBeeps", Keys("", {kExt + 30, Enter}), 5, 0, false, "", 13, 1, 1},
    {"ControlCharacterBeeps", Keys("\x01", {Enter}), 5, 0, false, "", 13, 1, 1},
};

// The case names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Keys, BkinputCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bkinput, InsertModeShowsBlockCursorWhileTyping) {
  InputRig rig;
  rig.backend.TypeScan(82);
  rig.backend.Type("a\r");
  editor::BKINPUT(rig.keyboard, 5, 10, 5, 0, "", false, false);
  // The screen as it stood when the second key was awaited.
  const auto& waits = rig.backend.waits();
  // waits[0] is the wait for Ins itself, so the first screen that can show its effect is waits[1].
  ASSERT_GE(waits.size(), 2u);
  EXPECT_EQ(waits[1].screen.shapeStart, 0);
  EXPECT_EQ(waits[1].screen.shapeStop, 7);
  EXPECT_TRUE(waits[1].screen.cursorVisible);
  EXPECT_EQ(rig.con.screen().shapeStart, 7);
}

TEST(Bkinput, MaskShowsStarsAndKeepsCharacters) {
  InputRig rig;
  rig.backend.Type("abc");
  rig.backend.TypeChar(Bs);
  rig.backend.TypeChar(Enter);
  rig.con.Color(14, 1);
  EXPECT_EQ(editor::BKINPUT(rig.keyboard, 21, 47, 15, 0, "", false, true).text, "ab");
  EXPECT_TRUE(testsupport::HasText(rig.con.screen(), 21, 47, "** ", 14, 1));
  // Before the Backspace, three stars stood in the field.
  const auto& waits = rig.backend.waits();
  // Index 3 is the wait for the fourth key, after a, b and c were handled.
  EXPECT_TRUE(testsupport::HasText(waits[3].screen, 21, 47, "***", 14, 1));
}

// Typing starts in overwrite mode: X replaces the a, where inserting would have given "Xabc".
TEST(Bkinput, StartingTextIsShownAndCursorStartsOnFirstColumn) {
  InputRig rig;
  rig.backend.Type("X\r");
  EXPECT_EQ(editor::BKINPUT(rig.keyboard, 3, 3, 6, 0, "abc", false, false).text, "Xbc");
}

}  // namespace
