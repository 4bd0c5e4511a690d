/*
 * Drives the private configuration menu with typed keys on a scripted console, then checks the
 * screens it showed, the record it left selected and the access files it wrote. A test builds a
 * Menu, sets the starting record or files it needs, queues the keys and lets the menu read them.
 * What is checked afterwards comes from the screens kept at each wait: index 0 is the menu as
 * first drawn, and the next ones show what each key led to. The selected record and the loaded
 * lists live in the rig, so a second run on one Menu goes on from where the first stopped.
 */
#include "editor/private_menu.h"

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "private_area_rig.h"

namespace {

using platform::ScriptedBackend;
using testsupport::Bytes;
using testsupport::Conferences;
using testsupport::HasText;
using testsupport::PrivateAreaRig;
using testsupport::RowBlank;
using testsupport::Trimmed;

// The order fixes the record numbers, which count from 1: Ann Able is record 1 and Dee Dunn record
// 4. Tests that wrap around or go out of range rely on there being four.
const std::vector<std::string> kNames = {"Ann Able", "Bob Smith", "Cy Cole", "Dee Dunn"};

struct Menu : PrivateAreaRig {
  // By default file area 2 and message conference 3 are the private ones, so the two lists differ
  // and a conference's number is not its place in the list.
  Menu(const std::vector<testsupport::Conference>& areas = Conferences(3, {2}),
       const std::vector<testsupport::Conference>& confs = Conferences(3, {3}))
      : PrivateAreaRig(kNames, areas, confs) {}
  // Runs the menu on the keys; they must end with "{".
  void Run(const std::string& keys) {
    // All keys are queued before the menu starts, because the call below comes back only when the
    // menu ends.
    backend().Type(keys);
    editor::PrivateConfigMenu(menu());
    // A key left over means the menu returned before it reached the closing "{".
    EXPECT_EQ(backend().pendingKeys(), 0u);
  }
  std::vector<platform::Screen> Keys() { return testsupport::ScreensAt(backend(), ScriptedBackend::Wait::Key); }
  std::vector<ScriptedBackend::Wait> Sleeps() { return backend().sleeps(); }
};

// Record 2 is chosen so that the name, the record number and the count of 4 all differ from what
// record 1 would show.
TEST(PrivateMenu, RowsInTheirColours) {
  Menu m;
  m.st.CurrentRecord = 2;
  m.Run("{");
  auto keys = m.Keys();
  const auto& s = keys.at(0);
  EXPECT_TRUE(HasText(s, 14, 1, "User.......: ", 15));
  EXPECT_TRUE(HasText(s, 14, 14, "Bob Smith" + std::string(31, ' '), 9));
  EXPECT_TRUE(HasText(s, 14, 60, "Record", 7));
  EXPECT_TRUE(HasText(s, 14, 66, " 2 ", 14));
  EXPECT_TRUE(HasText(s, 14, 69, "of", 7));
  EXPECT_TRUE(HasText(s, 14, 71, " 4    ", 14));
  struct Item {
    int row, col;
    const char* before;
    const char* key;
    const char* after;
  } items[] = {
      {16, 5, "<", "P", ">rivate File Areas"},
      {16, 30, "<", "{", "> Previous Menu"},
      {16, 56, "P<", "R", ">ivate Message Areas"},
      {17, 58, "<", "C", ">hange to Record #"},
      {18, 20, "<", "E", "> Toggle Private Access to Conference #"},
      {17, 5, "<", "F", ">ind User"},
      {17, 37, "<", "ESCAPE", "> Quit"},
  };
  // Each item is three pieces side by side, and the column moves on by the length of each. For the
  // ESCAPE item "<" stands at 37, "ESCAPE" at 38 and "> Quit" at 44.
  for (const auto& it : items) {
    int col = it.col;
    EXPECT_TRUE(HasText(s, it.row, col, it.before, 15));
    col += static_cast<int>(std::string(it.before).size());
    EXPECT_TRUE(HasText(s, it.row, col, it.key, 10));
    col += static_cast<int>(std::string(it.key).size());
    EXPECT_TRUE(HasText(s, it.row, col, it.after, 15));
  }
  EXPECT_TRUE(HasText(s, 25, 1, "Select: [", 15));
  EXPECT_TRUE(HasText(s, 25, 10, " [, ], {, C, E, F, P, Q, R, <ESC>", 7));
  EXPECT_TRUE(HasText(s, 25, 43, " ]   ", 15));
  // Nothing scrolled: the menu's rows are where they belong.
  EXPECT_EQ(Trimmed(s, 14).substr(0, 22), "User.......: Bob Smith");
}

// With five digits the count " 12345" takes columns 75 to 80, the last of the row. One more
// character would run on into row 15, so that row is filled with line characters first and must
// come through whole.
TEST(PrivateMenu, FiveDigitRecordNumbersStayOnTheirRow) {
  Menu m;
  m.st.UserCount = 12345;
  m.st.CurrentRecord = 10000;  // past the end of the file: a record of zeros
  m.rig.con.Locate(15, 1);
  m.rig.con.Print(std::string(80, '\xC4'), false);
  m.Run("{");
  auto keys = m.Keys();
  const auto& s = keys.at(0);
  EXPECT_TRUE(HasText(s, 14, 60, "Record", 7));
  EXPECT_TRUE(HasText(s, 14, 66, " 10000 ", 14));
  EXPECT_TRUE(HasText(s, 14, 73, "of", 7));
  EXPECT_TRUE(HasText(s, 14, 75, " 12345", 14));
  EXPECT_EQ(s.Text(15), std::string(80, '\xC4'));
}

// The numbers tables count from 1 and hold conference numbers: with areas 1 and 4 private, entry 2
// is 4.
TEST(PrivateMenu, FirstEntryLoadsTheNamesOnce) {
  Menu m(Conferences(4, {1, 4}), Conferences(2, {2}, "Conf"));
  m.Run("{");
  EXPECT_TRUE(m.lists.file.names && m.lists.msg.names);
  EXPECT_EQ(m.lists.file.numbers[1], 1);
  EXPECT_EQ(m.lists.file.numbers[2], 4);
  EXPECT_EQ(m.lists.msg.numbers[1], 2);
  EXPECT_FALSE(m.lists.shown);

  // A later entry does not read the definition files again.
  m.WriteMwork("FAREA.DAT", testsupport::FileAreaBytes(Conferences(4, {3})));
  // Had the changed file been read, row 4 would show Area 3, now its only private area.
  m.Run("p{");
  auto keys = m.Keys();
  const auto& list = keys.back();
  EXPECT_TRUE(HasText(list, 4, 15, "Area 1", 15));
  EXPECT_TRUE(HasText(list, 5, 15, "Area 4", 15));
}

TEST(PrivateMenu, StepsWrapAround) {
  Menu m;
  m.st.CurrentRecord = 4;
  m.Run("]{");
  EXPECT_EQ(m.st.CurrentRecord, 1);
  m.Run("[{");
  EXPECT_EQ(m.st.CurrentRecord, 4);
  // Two steps back from record 4, where the run before ended: 3, then 2.
  m.Run("[[{");
  EXPECT_EQ(m.st.CurrentRecord, 2);
  auto keys = m.Keys();
  EXPECT_TRUE(HasText(keys.back(), 14, 14, "Bob Smith", 9));
}

TEST(PrivateMenu, StepBlanksAShownList) {
  Menu m;
  // Two bytes for each user: user 1 has access to area 2, user 2 has none.
  m.WriteMwork("F0002.USR", Bytes({1, 0, 0, 0}));
  m.Run("p]{");
  auto keys = m.Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(HasText(keys[1], 4, 65, "Yes", 14));  // the list under the redrawn menu
  EXPECT_TRUE(HasText(keys[1], 16, 5, "<", 15));
  for (int row = 3; row <= 13; ++row) EXPECT_TRUE(RowBlank(keys[2], row)) << row;
  EXPECT_TRUE(HasText(keys[2], 14, 14, "Bob Smith", 9));
  EXPECT_FALSE(m.lists.shown);
}

// "None" stands on row 8, below the single line the message list fills, so drawing that list over
// it is not enough to remove it.
TEST(PrivateMenu, NoneIsRemovedWhenTheOtherListIsShown) {
  Menu m(Conferences(3, {}), Conferences(3, {3}));
  m.Run("pr{");
  auto keys = m.Keys();
  EXPECT_TRUE(HasText(keys[1], 8, 38, "None", 31));
  EXPECT_TRUE(HasText(keys[2], 3, 1, "The Following is a List of PRIVATE Message Areas:", 4, 2));
  EXPECT_TRUE(RowBlank(keys[2], 8));
}

// Starting at record 2 shows that a refused or empty answer leaves the selection alone. With four
// users, 4 is the last number taken and 5 the first refused.
TEST(PrivateMenu, ChangeToRecordNumber) {
  struct Case {
    const char* typed;
    int16_t after;
    const char* message;  // shown for one second, or nothing
  } cases[] = {
      {"3", 3, nullptr},    {"4", 4, nullptr},       {"0", 2, "Invalid Record"},
      {"-3", 2, "Invalid Record"}, {"5", 2, "Invalid Record"}, {"", 2, "Function Aborted!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Menu m;
    m.st.CurrentRecord = 2;
    m.Run(std::string("c") + c.typed + "\r{");
    EXPECT_EQ(m.st.CurrentRecord, c.after);
    auto sleeps = m.Sleeps();
    if (!c.message) {
      EXPECT_TRUE(sleeps.empty());
      continue;
    }
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0].seconds, 1);
    // The two messages start at different columns.
    int col = std::string(c.message) == "Invalid Record" ? 30 : 32;
    EXPECT_TRUE(HasText(sleeps[0].screen, 21, col, c.message, 9));
    // The message must be gone from the final screen, not only replaced by a later one.
    EXPECT_TRUE(RowBlank(m.screen(), 21));
  }
}

TEST(PrivateMenu, ChangeToRecordPrompt) {
  Menu m;
  m.Run("c3\r{");
  auto keys = m.Keys();
  const auto& asked = keys.at(1);
  EXPECT_TRUE(HasText(asked, 21, 20, "Enter Record Number \xC4\xC4> ", 8));
  EXPECT_TRUE(HasText(asked, 21, 44, "     ", 14, 1));
  EXPECT_TRUE(HasText(keys.back(), 14, 14, "Cy Cole", 9));
}

// Case and outer spaces in the answer do not matter, yet "SHOUT" fails to match an identical
// entry. The answer is therefore recased before it is compared, and the comparison itself minds
// case.
TEST(PrivateMenu, FindUser) {
  struct Case {
    const char* typed;
    int16_t after;
    bool found;
  } cases[] = {
      {"bob smith", 2, true}, {"  dee dunn ", 4, true}, {"Cy Cole", 3, true}, {"Eve", 1, false},
      {"SHOUT", 1, false},  // the entry stored in capitals is found by no answer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Menu m;
    m.st.UserNameTable.Set(1, "SHOUT");
    m.Run(std::string("f") + c.typed + "\r{");
    EXPECT_EQ(m.st.CurrentRecord, c.after);
    auto sleeps = m.Sleeps();
    if (c.found) {
      EXPECT_TRUE(sleeps.empty());
    } else {
      // For "SHOUT" the record number proves nothing, since the entry is record 1 and the menu
      // starts there. Only the message tells a miss from a hit.
      ASSERT_EQ(sleeps.size(), 1u);
      EXPECT_TRUE(HasText(sleeps[0].screen, 21, 30, "User NOT Found", 9));
    }
  }
}

TEST(PrivateMenu, FindUserPromptAndAbort) {
  Menu m;
  m.Run("f\r{");
  auto keys = m.Keys();
  const auto& asked = keys.at(1);
  EXPECT_TRUE(HasText(asked, 21, 20, "Enter Name to Look For \xC4\xC4> ", 14));
  EXPECT_TRUE(HasText(asked, 21, 47, std::string(30, ' '), 14, 1));
  auto sleeps = m.Sleeps();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_TRUE(HasText(sleeps[0].screen, 21, 32, "Function Aborted!", 9));
  EXPECT_EQ(m.st.CurrentRecord, 1);
}

// Four waits: the menu, the question, the question again after "x", and the menu once "q" has
// withdrawn it.
TEST(PrivateMenu, ChangeQuestionAskedAgainUntilAnswered) {
  Menu m;
  m.Run("exq{");
  auto keys = m.Keys();
  ASSERT_EQ(keys.size(), 4u);
  for (int i : {1, 2}) {
    EXPECT_TRUE(HasText(keys[i], 21, 10, "<", 9));
    EXPECT_TRUE(HasText(keys[i], 21, 11, "M", 15));
    EXPECT_TRUE(HasText(keys[i], 21, 12, ">essage Conferences", 9));
    EXPECT_TRUE(HasText(keys[i], 21, 31, " / ", 8));
    EXPECT_TRUE(HasText(keys[i], 21, 35, "F", 9));
    EXPECT_TRUE(HasText(keys[i], 21, 36, ">ile Conferences", 15));
    EXPECT_TRUE(HasText(keys[i], 21, 52, " OR ", 8));
    EXPECT_TRUE(HasText(keys[i], 21, 57, "Q", 5));
    EXPECT_TRUE(HasText(keys[i], 21, 58, ">uit ?", 7));
    EXPECT_TRUE(HasText(keys[i], 22, 10, "\xC4", 15));
    EXPECT_TRUE(HasText(keys[i], 22, 11, "\xC4", 10));
    EXPECT_TRUE(HasText(keys[i], 22, 12, "\xC4", 2));
    EXPECT_TRUE(HasText(keys[i], 22, 13, "> ", 8));
  }
  EXPECT_TRUE(RowBlank(keys[3], 21));
  EXPECT_TRUE(RowBlank(keys[3], 22));
}

TEST(PrivateMenu, ChangeQuestionThenQuitThenListIsPlain) {
  Menu m;
  m.Run("eqp{");
  auto keys = m.Keys();
  ASSERT_EQ(keys.size(), 4u);  // menu, question, menu, menu under the list
  EXPECT_TRUE(HasText(keys[3], 3, 1, "The Following is a List of PRIVATE File Areas:", 4, 2));
  EXPECT_TRUE(HasText(keys[3], 4, 15, "Area 2", 15));
  EXPECT_TRUE(RowBlank(keys[3], 21));
}

// Each user has eight bytes in this file, so user 3 starts at offset 16, and the access flag is
// the third byte, offset 18. The filler around it shows that the toggle changes that byte alone.
TEST(PrivateMenu, ToggleThroughTheQuestion) {
  Menu m;
  m.st.CurrentRecord = 3;
  const std::string others(16, '\x07');  // users 1 and 2
  m.WriteMwork("M0003.LMR", others + Bytes({0x12, 0x34, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
  m.Run("em3\r{");
  EXPECT_EQ(m.ReadMwork("M0003.LMR"), others + Bytes({0x12, 0x34, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}));
  // The list was drawn again with the new state, under the menu.
  auto keys = m.Keys();
  const auto& after = keys.back();
  EXPECT_TRUE(HasText(after, 4, 15, "Area 3", 15));
  EXPECT_TRUE(HasText(after, 4, 70, "No ", 28));
}

// The caller finds the record chosen in the menu already loaded, not just its number, and the list
// and menu rows cleared.
TEST(PrivateMenu, BackWithTheRecordTheMenuChose) {
  Menu m;
  m.WriteMwork("F0002.USR", Bytes({1, 0, 0, 0, 1, 0}));
  m.Run("c3\rp{");
  EXPECT_EQ(m.st.CurrentRecord, 3);
  EXPECT_EQ(m.st.record.FieldText(shared::fields::Name), "Cy Cole");
  for (int row : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}) EXPECT_TRUE(RowBlank(m.screen(), row)) << row;
  EXPECT_EQ(m.screen().Text(17, 1, 79), std::string(79, ' '));
}

TEST(PrivateMenu, QuitAndEscapeEndTheProgram) {
  for (const char* key : {"q", "Q", "\x1b"}) {
    SCOPED_TRACE(key);
    Menu m;
    // Run is not used here: these keys leave by a ProgramExit exception, which has to be caught,
    // and there is no closing "{".
    m.backend().Type(key);
    try {
      editor::PrivateConfigMenu(m.menu());
      ADD_FAILURE() << "the menu returned";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, 0);
    }
    for (int row = 1; row <= 25; ++row) EXPECT_TRUE(RowBlank(m.screen(), row)) << row;
  }
}

TEST(PrivateMenu, OtherKeysOnlyRedraw) {
  Menu m;
  // Up: NUL and "H", neither a command; the menu reads "H" on its next
  // read without waiting for a key.
  m.backend().TypeScan(72);
  m.Run("z{");
  // The three waits are for the arrow key, "z" and "{". The "H" half of the arrow adds none.
  EXPECT_EQ(m.Keys().size(), 3u);
  EXPECT_EQ(m.st.CurrentRecord, 1);
  EXPECT_FALSE(m.lists.shown);
}

}  // namespace
