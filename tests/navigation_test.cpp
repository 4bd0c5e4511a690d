// The record screen's commands that choose the record shown and end the
// program, and the dispatch's own keys, run through HandleRecordCommand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/handle_record_command.h"
#include "platform/errors.h"
#include "support/board_fixture.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

namespace {

using namespace shared::fields;
using testsupport::EditorRig;
using testsupport::HasText;
using testsupport::MakeUser;
using testsupport::RowBlank;

// Names count from 1, as record numbers do, so record n of the board holds "User Number n". A test
// can tell from a name alone which record was found.
std::vector<shared::UserRecord> Users(int n) {
  std::vector<shared::UserRecord> users;
  for (int i = 1; i <= n; ++i) users.push_back(MakeUser("User Number " + std::to_string(i)));
  return users;
}

// A message shown for a wait: where, in what colour, for how long, and the
// row cleared afterwards.
void ExpectMessage(EditorRig& rig, int col, const std::string& text, int seconds) {
  auto sleeps = rig.backend.sleeps();
  // A failed ASSERT leaves only this helper, and the calling test goes on. It stands before the
  // lines that index sleeps[0], so an empty list is never read.
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0].seconds, seconds);
  // The first screen is the one kept with the wait, the second is the console as it stands now.
  // Together they show that the message was up during the wait and gone after it.
  EXPECT_TRUE(HasText(sleeps[0].screen, 21, col, text, 9));
  EXPECT_TRUE(RowBlank(rig.con.screen(), 21));
}

TEST(Navigation, NextAndPreviousWrapAround) {
  struct Case {
    int count, start;
    unsigned char key;
    int shown;
  };
  // With 10 records, ']' on 10 gives 1 and '[' on 1 gives 10, while from 5 the same keys give 6
  // and 4. A board of one record wraps onto itself both ways and still asks for a redraw.
  const Case cases[] = {
      {10, 10, ']', 1}, {10, 1, '[', 10}, {10, 5, ']', 6}, {10, 5, '[', 4}, {1, 1, ']', 1}, {1, 1, '[', 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " records, on " + std::to_string(c.start) + " key " +
                 static_cast<char>(c.key));
    EditorRig rig(Users(c.count));
    rig.LoadAsRecordScreen(static_cast<int16_t>(c.start));
    editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, c.key);
    EXPECT_EQ(rig.st.CurrentRecord, c.shown);
    EXPECT_EQ(after, editor::ScreenAfter::Redraw);
  }
}

TEST(Navigation, GoToRecordAsksInPlaceAndTakesANumberInRange) {
  EditorRig rig(Users(10));
  rig.LoadAsRecordScreen(3);
  // The answer is queued before the command runs, because the command reads its keys before it
  // returns.
  rig.backend.Type("10\r");
  editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, 'r');
  EXPECT_EQ(rig.st.CurrentRecord, 10);
  EXPECT_EQ(after, editor::ScreenAfter::Redraw);
  // This is the screen at the first wait for a key, so the field is still blank although "10" is
  // queued. The prompt is 24 characters from column 20, which puts the five-character field at
  // column 44.
  const auto& asked = rig.backend.waits().at(0).screen;
  EXPECT_TRUE(HasText(asked, 21, 20, "Enter Record Number \xC4\xC4> ", 8));
  EXPECT_TRUE(HasText(asked, 21, 44, "     ", 14, 1));
  EXPECT_TRUE(RowBlank(rig.con.screen(), 21));
  EXPECT_TRUE(rig.backend.sleeps().empty());
}

TEST(Navigation, GoToRecordRefusals) {
  struct Case {
    std::string typed;
    int col;
    std::string message;
  };
  // The board has 10 records, so 0 and 11 are the nearest numbers outside the range. 99999 fills
  // the field and is beyond 32767, the most an int16_t holds, so it must be refused and not
  // wrapped into some other number. An empty answer and Escape (\x1b) count as giving up, with
  // their own message and column.
  const Case cases[] = {
      {"0\r", 30, "Invalid Record"},    {"-\r", 30, "Invalid Record"},
      {"-3\r", 30, "Invalid Record"},   {"11\r", 30, "Invalid Record"},
      {"99999\r", 30, "Invalid Record"}, {"\r", 32, "Function Aborted!"},
      {"\x1b", 32, "Function Aborted!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed '" + c.typed + "'");
    EditorRig rig(Users(10));
    rig.LoadAsRecordScreen(4);
    rig.backend.Type(c.typed);
    editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, 'R');
    EXPECT_EQ(rig.st.CurrentRecord, 4);
    EXPECT_EQ(after, editor::ScreenAfter::KeepScreen);
    ExpectMessage(rig, c.col, c.message, 1);
  }
}

TEST(Navigation, FindUserByNameCasedTrimmedExactName) {
  auto users = Users(8);
  // Index 2 is record 3 and index 6 is record 7. The same name in both shows which duplicate wins:
  // the cases below expect 3.
  users[2] = MakeUser("John Smith");
  users[6] = MakeUser("John Smith");
  users[4] = MakeUser("JOHN DOE");  // not in the board's name case
  struct Case {
    std::string typed;
    int found;  // 0: not found
  };
  // The typed text is trimmed and cased before it is compared, and the whole name must match, so
  // "john" finds nothing. "JOHN DOE" becomes "John Doe" and misses record 5 even though it was
  // typed just as stored. "User Number 1 " starts from record 2, so records before the current one
  // are searched too.
  const Case cases[] = {
      {"john smith", 3},         {"  JOHN SMITH  ", 3}, {"jOhN sMiTh", 3}, {"User Number 8", 8},
      {"john", 0},               {"john smith jr", 0},  {"JOHN DOE", 0},   {"nobody at all", 0},
      {"User Number 1 ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("typed '" + c.typed + "'");
    EditorRig rig(users);
    rig.LoadAsRecordScreen(2);
    rig.backend.Type(c.typed + "\r");
    editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, 'f');
    const auto& asked = rig.backend.waits().at(0).screen;
    EXPECT_TRUE(HasText(asked, 21, 20, "Enter Name to Look For \xC4\xC4> ", 14));
    EXPECT_TRUE(HasText(asked, 21, 47, std::string(30, ' '), 14, 1));
    if (c.found) {
      EXPECT_EQ(rig.st.CurrentRecord, c.found);
      EXPECT_EQ(after, editor::ScreenAfter::Redraw);
      EXPECT_TRUE(rig.backend.sleeps().empty());
      EXPECT_TRUE(RowBlank(rig.con.screen(), 21));
    } else {
      EXPECT_EQ(rig.st.CurrentRecord, 2);
      EXPECT_EQ(after, editor::ScreenAfter::KeepScreen);
      ExpectMessage(rig, 30, "User NOT Found", 1);
    }
  }
}

TEST(Navigation, FindUserLooksInTheNameTableNotTheFile) {
  EditorRig rig(Users(6));
  rig.LoadAsRecordScreen(1);
  rig.st.UserNameTable.Set(5, "Mary Jones");  // as the name editor leaves it
  // The file is emptied only after the record screen is loaded, so a search that went back to the
  // file would find no names.
  rig.board.dir.Write("MWORK/USERS.DAT", "");
  rig.backend.Type("mary jones\r");
  editor::HandleRecordCommand(rig.st, 'F');
  EXPECT_EQ(rig.st.CurrentRecord, 5);
}

TEST(Navigation, FindUserWithEmptyAnswerAborts) {
  EditorRig rig(Users(3));
  rig.LoadAsRecordScreen(2);
  rig.backend.Type("\r");
  editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, 'F');
  EXPECT_EQ(rig.st.CurrentRecord, 2);
  EXPECT_EQ(after, editor::ScreenAfter::KeepScreen);
  ExpectMessage(rig, 32, "Function Aborted!", 1);
}

TEST(Navigation, QuitClearsTheScreenAndEndsNormally) {
  // 27 is Escape. The letters are written as int so that the braced list has a single type and the
  // trace prints numbers.
  for (int key : {int{'q'}, int{'Q'}, 27}) {
    SCOPED_TRACE(key);
    EditorRig rig(Users(2));
    rig.LoadAsRecordScreen(1);
    rig.con.Locate(5, 5);
    rig.con.Print("something on the screen", true);
    std::string before = rig.board.usersBytes();
    // The value -1 stays if no ProgramExit is thrown, so a command that merely returns fails the
    // check for 0.
    int status = -1;
    try {
      editor::HandleRecordCommand(rig.st, static_cast<unsigned char>(key));
    } catch (const platform::ProgramExit& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(RowBlank(rig.con.screen(), r)) << "row " << r;
    EXPECT_EQ(rig.board.usersBytes(), before);
    // No wait recorded means that quitting asks for no confirmation.
    EXPECT_TRUE(rig.backend.waits().empty());
  }
}

TEST(Dispatch, KeysWithoutACommandOnlyKeepTheScreen) {
  for (int key : {int{'x'}, int{'X'}, 0, int{'}'}, int{'z'}, 200}) {
    SCOPED_TRACE(key);
    EditorRig rig(Users(2));
    rig.LoadAsRecordScreen(2);
    rig.con.Locate(5, 5);
    rig.con.Print("something on the screen", true);
    // A copy taken before the key, so that every cell can be compared and not just the printed
    // row.
    platform::Screen before = rig.con.screen();
    editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, static_cast<unsigned char>(key));
    EXPECT_EQ(after, editor::ScreenAfter::KeepScreen);
    EXPECT_EQ(rig.st.CurrentRecord, 2);
    EXPECT_EQ(rig.con.screen().cells, before.cells);
    EXPECT_TRUE(rig.backend.waits().empty());
  }
}

TEST(Dispatch, CharacterTwoFiftyFiveClearsTheScreenForARedraw) {
  EditorRig rig(Users(2));
  rig.LoadAsRecordScreen(2);
  rig.con.Locate(5, 5);
  rig.con.Print("something on the screen", true);
  editor::ScreenAfter after = editor::HandleRecordCommand(rig.st, 255);
  EXPECT_EQ(after, editor::ScreenAfter::Redraw);
  EXPECT_EQ(rig.st.CurrentRecord, 2);
  for (int r = 1; r <= 25; ++r) EXPECT_TRUE(RowBlank(rig.con.screen(), r)) << "row " << r;
}

// The editors are reached in either case; the security-level editor stands
// for them all here (its own tests are beside it).
TEST(Dispatch, SmallLettersReachTheEditors) {
  EditorRig rig(Users(2));
  rig.LoadAsRecordScreen(1);
  rig.backend.Type("250\r");
  editor::HandleRecordCommand(rig.st, 's');
  // The record is read back from the user file, which shows that the edit reached the disk and not
  // only the editor's state.
  shared::UserFile file(rig.board.userFile());
  shared::UserRecord rec;
  file.ReadRecord(1, rec);
  EXPECT_EQ(rec.Get(SecurityLevel), 250);
}

}  // namespace
