/*
 * Runs the editor's lists of private file areas and message conferences on a test board, with
 * scripted keys in place of a user. A test writes the board's files, loads the tables, queues its
 * keys and then calls a list. The call runs to its end before it returns, so the keys have to be
 * queued first. Results are read back from the final screen, from the screens kept at waits for a
 * key and at timed pauses, and from the access files in MWORK. The last two arguments of HasText
 * are the colours expected.
 */
#include "editor/area_lists.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/errors.h"
#include "private_area_rig.h"
#include "shared/conference_files.h"

namespace {

using platform::ScriptedBackend;
using testsupport::Bytes;
using testsupport::Conferences;
using testsupport::HasText;
using testsupport::PrivateAreaRig;
using testsupport::RowBlank;
using testsupport::Trimmed;

const std::vector<std::string> kNames = {"Ann Able", "Bob Baker", "Cy Cole"};

// A board whose lists the menu has already loaded once.
struct Loaded : PrivateAreaRig {
  Loaded(const std::vector<testsupport::Conference>& areas, const std::vector<testsupport::Conference>& confs)
      : PrivateAreaRig(kNames, areas, confs) {}
  // Names and numbers are taken from the definition files here, so a test that replaces FAREA.DAT
  // does so before this call. The access files are read later, when a list is opened.
  void Load() {
    editor::FileAreaList(list(), editor::ListStart::LoadOnly);
    editor::MsgAreaList(list(), editor::ListStart::LoadOnly);
  }
};

// With rec as the bytes of one user, the result is an access file in which users 1 to n hold the
// same state.
std::string Repeat(const std::string& rec, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += rec;
  return s;
}

// Each wait for a key gives one screen, as it stood before the key was taken. The dialog waits key
// by key as well, so typing 12 and Enter into it adds three screens.
std::vector<platform::Screen> KeyScreens(const ScriptedBackend& b) {
  return testsupport::ScreensAt(b, ScriptedBackend::Wait::Key);
}

TEST(AreaLists, LoadOnlyFillsTheTablesAndDrawsNothing) {
  Loaded r(Conferences(5, {2, 5}), Conferences(4, {3}, "Conf"));
  r.Load();
  EXPECT_TRUE(r.lists.file.names);
  EXPECT_TRUE(r.lists.msg.names);
  EXPECT_FALSE(r.lists.shown);
  // names is indexed by conference number, and a public conference leaves an empty string in its
  // place: here 1 is public and 2 is private.
  EXPECT_EQ((*r.lists.file.names)[1], "");
  EXPECT_FALSE((*r.lists.file.names)[2].empty());
  EXPECT_EQ(shared::ConfNameText((*r.lists.file.names)[2]), "Area 2");
  // numbers is indexed by place in the list instead: the private areas 2 and 5 stand at 1 and 2,
  // and a 0 ends them.
  EXPECT_EQ(r.lists.file.numbers[1], 2);
  EXPECT_EQ(r.lists.file.numbers[2], 5);
  EXPECT_EQ(r.lists.file.numbers[3], 0);
  EXPECT_EQ(r.lists.msg.numbers[1], 3);
  for (int row = 1; row <= 25; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  EXPECT_TRUE(r.backend().waits().empty());
}

TEST(AreaLists, MissingDefinitionFileIsFatal) {
  Loaded r(Conferences(3, {1}), Conferences(3, {1}));
  // The rig has already written the file, so it is removed between setting up the board and
  // loading.
  std::filesystem::remove(r.board.dir.path() / "MWORK/FAREA.DAT");
  try {
    editor::FileAreaList(r.list(), editor::ListStart::LoadOnly);
    // Reached only when the call returns normally; without it a load that ignored the missing file
    // would pass.
    ADD_FAILURE() << "no fatal error";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
}

TEST(AreaLists, NoPrivateAreaSaysNone) {
  Loaded r(Conferences(4, {}), Conferences(2, {}));
  r.Load();
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 3, 1, "The Following is a List of PRIVATE File Areas:", 4, 2));
  // The heading fills columns 1 to 46 and the question follows at 47, ending at 79. The message
  // heading is three characters longer, so its question starts at 50 with three blanks fewer and
  // ends at the same column.
  EXPECT_TRUE(HasText(r.screen(), 3, 47, "       Does the User Have Access?", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 8, 38, "None", 31, 0));
  EXPECT_TRUE(r.lists.shown);
  EXPECT_TRUE(r.backend().waits().empty());  // returned at once

  // Opened over the file list that is still on the screen, so its heading has to replace the other
  // one.
  editor::MsgAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 3, 1, "The Following is a List of PRIVATE Message Areas:", 4, 2));
  EXPECT_TRUE(HasText(r.screen(), 3, 50, "    Does the User Have Access?", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 8, 38, "None", 31, 0));
}

TEST(AreaLists, ThreeEntriesAndNoPrompt) {
  Loaded r(Conferences(8, {2, 4, 7}), Conferences(1, {}));
  r.Load();
  editor::FileAreaList(r.list());
  // The number starts in column 4 and the name in column 15, however many digits the number has:
  // three blanks, one digit and ten blanks make the 14 columns before the name.
  EXPECT_EQ(Trimmed(r.screen(), 4), "   2          Area 2");
  EXPECT_TRUE(HasText(r.screen(), 4, 3, " 2 ", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 5, 15, "Area 4", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 6, 15, "Area 7", 15, 0));
  // Rows 4 to 13 are the ten places of a page and rows 21 to 23 belong to the prompt; what three
  // entries leave over stays blank.
  for (int row = 7; row <= 13; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  for (int row = 21; row <= 23; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  EXPECT_TRUE(r.backend().waits().empty());
}

// The boundary of paging: ten entries fill rows 4 to 13 and nothing follows, so no prompt may
// appear. The tenth is also the last of the fifty areas, which fails if the scan stops one short.
TEST(AreaLists, ExactlyTenAmongFiftyIsOnePage) {
  Loaded r(Conferences(50, {3, 8, 11, 19, 20, 27, 33, 40, 41, 50}), Conferences(1, {}));
  r.Load();
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 15, "Area 3", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 13, 3, " 50 ", 15, 0));
  EXPECT_TRUE(r.backend().waits().empty());
}

TEST(AreaLists, TwelvePageOnThenTheLastTwo) {
  // Areas 11 to 13 are public, so the eleventh and twelfth entries, those of page 2, are areas 14
  // and 15.
  std::vector<int> priv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15};
  Loaded r(Conferences(20, priv), Conferences(1, {}));
  r.Load();
  r.backend().Type(" ");
  editor::FileAreaList(r.list());

  auto keys = KeyScreens(r.backend());
  // One wait for two pages: the last page returns without asking for a key.
  ASSERT_EQ(keys.size(), 1u);
  const auto& prompt = keys[0];
  EXPECT_TRUE(HasText(prompt, 13, 15, "Area 10", 15, 0));
  EXPECT_TRUE(HasText(prompt, 21, 26, "Press Any Key to See More...", 8, 0));
  EXPECT_TRUE(HasText(prompt, 22, 26, "OR 'Q' to Stop at this Screen", 7, 0));
  EXPECT_TRUE(HasText(prompt, 23, 22, "Press 'E' to Change Access Statuses", 15, 0));

  EXPECT_TRUE(HasText(r.screen(), 3, 1, "The Following", 4, 2));
  EXPECT_TRUE(HasText(r.screen(), 4, 15, "Area 14", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 5, 15, "Area 15", 15, 0));
  // Page 1 had filled these rows, so blanks here show that it was cleared before page 2 was drawn.
  for (int row = 6; row <= 13; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  for (int row = 21; row <= 23; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
}

TEST(AreaLists, QAtThePromptKeepsThePage) {
  Loaded r(Conferences(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), Conferences(1, {}));
  r.Load();
  // A small q has to work like the Q that the prompt names.
  r.backend().Type("q");
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 15, "Area 1", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 13, 15, "Area 10", 15, 0));
  for (int row = 21; row <= 23; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  // The q must be taken by the prompt; left in the queue, it would reach whatever reads a key
  // next.
  EXPECT_EQ(r.backend().pendingKeys(), 0u);
}

TEST(AreaLists, AccessStatesAsShown) {
  Loaded r(Conferences(5, {1, 2, 3, 4, 5}), Conferences(4, {1, 2, 3, 4}, "Conf"));
  // User 2 is on screen; user 1's record is there to show it is not read.
  r.st.CurrentRecord = 2;
  // A file area's access file holds a 16-bit number for each user, low byte first, with user n at
  // byte 2 * (n - 1). User 2 is at bytes 2 and 3, which are 0 here; reading user 1 by mistake
  // would give 1 and show Yes.
  r.WriteMwork("F0001.USR", Bytes({1, 0, 0, 0}));   // No
  r.WriteMwork("F0002.USR", Bytes({0, 0, 1, 0}));   // Yes
  r.WriteMwork("F0003.USR", Bytes({0, 0, 2, 0}));   // Unknown
  r.WriteMwork("F0004.USR", Bytes({1, 0}));         // past the end: No
  // F0005.USR missing: no state
  r.WriteMwork("M0001.LMR", Repeat(Bytes({9, 9, 1, 0, 9, 9, 9, 9}), 2));  // Yes
  // A message conference has eight bytes for each user, with the state in the third and fourth:
  // user 2's is at bytes 10 and 11. A 2 means No here, while in a file area it shows as Unknown.
  r.WriteMwork("M0002.LMR", Bytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}));  // 2: No
  r.WriteMwork("M0003.LMR", Bytes({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));  // 0: No
  r.Load();

  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 65, "No ", 28, 0));
  EXPECT_TRUE(HasText(r.screen(), 5, 65, "Yes", 14, 0));
  EXPECT_TRUE(HasText(r.screen(), 6, 65, "Unknown", 1, 0));
  EXPECT_TRUE(HasText(r.screen(), 7, 65, "No ", 28, 0));
  // With no access file the row ends after the name, and neither Yes nor No is shown.
  EXPECT_EQ(Trimmed(r.screen(), 8), "   5          Area 5");

  editor::MsgAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 70, "Yes", 14, 0));
  EXPECT_TRUE(HasText(r.screen(), 5, 70, "No ", 28, 0));
  EXPECT_TRUE(HasText(r.screen(), 6, 70, "No ", 28, 0));
  EXPECT_EQ(Trimmed(r.screen(), 7), "   4          Conf 4");
}

TEST(AreaLists, NameWithoutNulShowsAllItsBytes) {
  Loaded r(Conferences(1, {1}), Conferences(1, {}));
  std::string farea = testsupport::FileAreaBytes({{true, ""}});
  // The name field of the first area starts at byte 6 and is 41 bytes long. Filling it completely
  // leaves no NUL to stop at.
  farea.replace(6, 41, std::string(41, 'W'));
  r.WriteMwork("FAREA.DAT", farea);
  r.Load();
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 15, std::string(41, 'W'), 15, 0));
  // The 41 characters end in column 55, so a letter in column 56 would mean that the name was read
  // past its field.
  EXPECT_TRUE(r.screen().at(4, 56).ch == ' ');
}

// A private area is listed whatever its name holds: a name that is empty
// on the screen (its first byte a NUL) still has its entry, and a name
// shows only what stands before its NUL.
TEST(AreaLists, PrivateAreasWithEmptyOrCutNamesAreListed) {
  Loaded r(Conferences(1, {1}), Conferences(1, {}));
  // The third name is built with its length, 10, because a string made from the bare literal would
  // end at the NUL and lose "hidden".
  r.WriteMwork("FAREA.DAT", testsupport::FileAreaBytes({{true, ""},
                                                        {false, "Public"},
                                                        {true, std::string("Two\0hidden", 10)}}));
  // The rig was set up for one area and the file now holds three, so the table is made anew with
  // room for three before Load fills it.
  r.lists.file = editor::ConfTable(3);
  r.Load();
  EXPECT_EQ(r.lists.file.numbers[1], 1);
  EXPECT_EQ(r.lists.file.numbers[2], 3);
  EXPECT_EQ(r.lists.file.numbers[3], 0);
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 4, 3, " 1 ", 15, 0));
  // Columns 15 to 55 are the 41 places of a name, blank here although the entry has its row.
  EXPECT_EQ(r.screen().Text(4, 15, 55), std::string(41, ' '));
  EXPECT_TRUE(HasText(r.screen(), 5, 3, " 3 ", 15, 0));
  EXPECT_TRUE(HasText(r.screen(), 5, 15, "Two", 15, 0));
  // After the three letters of "Two" the other 38 places must be blank; "hidden" would show up
  // among them.
  EXPECT_EQ(r.screen().Text(5, 18, 55), std::string(38, ' '));
}

// One toggle through the dialog, opened at once as the menu's E opens it.
struct Toggle {
  const char* what;
  // True for a file area (F0007.USR, two bytes a user), false for a message conference (M0007.LMR,
  // eight bytes a user).
  bool file;
  // The access file as a whole, as is after, so that a change to another user's bytes or to the
  // rest of the record fails the case.
  std::string before;
  int16_t user;
  std::string after;
};

TEST(AreaLists, TogglesChangeOnlyTheAccessBytes) {
  // User 1's record in the message cases, with bytes that are easy to recognise if they move or
  // change.
  const std::string other = Bytes({0x55, 0x66, 0x77, 0x00, 0x88, 0x99, 0x10, 0x20});
  // In a file area 0 and 1 change places and other values stay; in a message conference 1 becomes
  // 0, and both 0 and 2 become 1. A user past the end counts as No and so becomes 1, with zeros
  // filling the gap: 30 users take 60 bytes and user 40 starts at byte 78, which leaves 18 zeros
  // before the new state. For message user 3 the gap is user 2's eight bytes.
  const Toggle cases[] = {
      {"file 1 to 0", true, Bytes({1, 0, 1, 0, 1, 0}), 2, Bytes({1, 0, 0, 0, 1, 0})},
      {"file 0 to 1", true, Bytes({0, 0, 0, 0, 0, 0}), 2, Bytes({0, 0, 1, 0, 0, 0})},
      {"file 2 stays", true, Bytes({2, 0, 2, 0, 2, 0}), 2, Bytes({2, 0, 2, 0, 2, 0})},
      {"file -1 stays", true, Bytes({0, 0, 0xFF, 0xFF}), 2, Bytes({0, 0, 0xFF, 0xFF})},
      {"file past the end", true, Repeat(Bytes({2, 0}), 30), 40, Repeat(Bytes({2, 0}), 30) + std::string(18, '\0') + Bytes({1, 0})},
      {"msg 1 to 0", false, other + Bytes({0x12, 0x34, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}), 2,
       other + Bytes({0x12, 0x34, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD})},
      {"msg 2 to 1", false, other + Bytes({0x12, 0x34, 0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}), 2,
       other + Bytes({0x12, 0x34, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD})},
      {"msg 0 to 1", false, other + Bytes({0x12, 0x34, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}) + other, 2,
       other + Bytes({0x12, 0x34, 0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}) + other},
      {"msg past the end", false, other, 3, other + std::string(8, '\0') + Bytes({0, 0, 1, 0, 0, 0, 0, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    // Forty users, because the case past the end of a file area's access file has user 40 on
    // screen.
    for (int i = 1; i <= 40; ++i) names.push_back("User " + std::to_string(i));
    PrivateAreaRig r(names, Conferences(7, {7}), Conferences(7, {7}));
    std::string file = c.file ? "F0007.USR" : "M0007.LMR";
    r.WriteMwork(file, c.before);
    editor::FileAreaList(r.list(), editor::ListStart::LoadOnly);
    editor::MsgAreaList(r.list(), editor::ListStart::LoadOnly);
    r.st.CurrentRecord = c.user;
    // The dialog is open from the start in ChangeMode, so the number is typed without an E before
    // it.
    r.backend().Type("7\r");
    if (c.file)
      editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
    else
      editor::MsgAreaList(r.list(), editor::ListStart::ChangeMode);
    EXPECT_EQ(r.ReadMwork(file), c.after);
    EXPECT_TRUE(r.backend().sleeps().empty());  // no refusal, no abort
    // After the toggle the list is drawn again, showing the new state.
    EXPECT_TRUE(r.lists.shown);
    EXPECT_TRUE(HasText(r.screen(), 4, 15, "Area 7", 15, 0));
  }
}

TEST(AreaLists, UnknownIsWrittenBackAndStillShown) {
  Loaded r(Conferences(3, {3}), Conferences(1, {}));
  r.WriteMwork("F0003.USR", Bytes({2, 0}));
  r.Load();
  r.backend().Type("3\r");
  editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
  // A 2 is neither Yes nor No, so choosing the area leaves it as it was instead of settling it to
  // one of them.
  EXPECT_EQ(r.ReadMwork("F0003.USR"), Bytes({2, 0}));
  EXPECT_TRUE(HasText(r.screen(), 4, 65, "Unknown", 1, 0));
}

TEST(AreaLists, DialogDrawsItsPromptAndToggles007) {
  Loaded r(Conferences(9, {7}), Conferences(1, {}));
  r.WriteMwork("F0007.USR", Bytes({0, 0}));
  r.Load();
  // The choice goes by its value, so leading zeros still name area 7.
  r.backend().Type("007\r");
  editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
  EXPECT_EQ(r.ReadMwork("F0007.USR"), Bytes({1, 0}));

  auto keys = KeyScreens(r.backend());
  // The screen at the dialog's first wait, before a digit is typed. at() throws if there was no
  // wait, where an index would read past the end.
  const auto& asked = keys.at(0);
  EXPECT_TRUE(HasText(asked, 21, 20, "Enter Conference Number to Change", 7, 0));
  // The same line character stands three times in three colours, so each cell is checked
  // separately.
  EXPECT_TRUE(HasText(asked, 22, 20, "\xC4", 8, 0));
  EXPECT_TRUE(HasText(asked, 22, 21, "\xC4", 7, 0));
  EXPECT_TRUE(HasText(asked, 22, 22, "\xC4", 15, 0));
  EXPECT_TRUE(HasText(asked, 22, 23, "> ", 9, 0));
  // Nothing of the list was drawn before the dialog.
  for (int row = 3; row <= 13; ++row) EXPECT_TRUE(RowBlank(asked, row)) << row;
  // Afterwards the list shows the new state.
  EXPECT_TRUE(HasText(r.screen(), 4, 65, "Yes", 14, 0));
  for (int row = 21; row <= 23; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
}

TEST(AreaLists, DialogRefusals) {
  // A value of 0 waits two blank seconds, a value out of range shows why
  // for two seconds; then, for every refusal, the invalid choice.
  enum First { None, Blank, Range };
  // What is typed is judged by its value first: 10000 and -4 are out of range, and A7 counts as 0.
  // The others pass that step and fail as choices: 7.5 is no conference number, 2 is a public area
  // and 99 lies beyond the nine areas.
  struct Case {
    const char* typed;
    First first;
  } cases[] = {
      {"10000", Range}, {"-4", Range}, {"0", Blank}, {"A7", Blank}, {"7.5", None}, {"2", None}, {"99", None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Loaded r(Conferences(9, {7}), Conferences(1, {}));
    r.WriteMwork("F0007.USR", Bytes({0, 0}));
    // Area 2 gets an access file too, so that its refusal rests on its being public, and a toggle
    // made in spite of that would be seen in the file.
    r.WriteMwork("F0002.USR", Bytes({0, 0}));
    r.Load();
    r.backend().Type(std::string(c.typed) + "\r");
    editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
    EXPECT_EQ(r.ReadMwork("F0007.USR"), Bytes({0, 0}));
    EXPECT_EQ(r.ReadMwork("F0002.USR"), Bytes({0, 0}));
    auto sleeps = r.backend().sleeps();
    // An assertion that ends the test, because the checks below index into sleeps.
    ASSERT_EQ(sleeps.size(), c.first == None ? 1u : 2u);
    for (const auto& s : sleeps) EXPECT_EQ(s.seconds, 2);
    const char* range = "You cannot enter conference values above 9,999 or lower than 0!!";
    if (c.first == Range) {
      EXPECT_TRUE(HasText(sleeps[0].screen, 21, 1, range, 14, 0));
    }
    if (c.first == Blank) {
      EXPECT_TRUE(RowBlank(sleeps[0].screen, 21) && RowBlank(sleeps[0].screen, 22));
    }
    // The last pause is the invalid choice in each case, whether or not another pause came before
    // it.
    EXPECT_TRUE(HasText(sleeps.back().screen, 21, 22, "That is an Invalid Conference Choice.", 8, 0));
    // The list is left: no list drawn, the rows blank.
    EXPECT_FALSE(r.lists.shown);
    for (int row = 21; row <= 23; ++row) EXPECT_TRUE(RowBlank(r.screen(), row)) << row;
  }
}

TEST(AreaLists, EmptyDialogAborts) {
  Loaded r(Conferences(9, {7}), Conferences(1, {}));
  r.WriteMwork("F0007.USR", Bytes({0, 0}));
  r.Load();
  r.backend().Type("\r");
  editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
  EXPECT_EQ(r.ReadMwork("F0007.USR"), Bytes({0, 0}));
  auto sleeps = r.backend().sleeps();
  // Enter alone is an abort, not an invalid choice: one pause of one second, with its own message.
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0].seconds, 1);
  EXPECT_TRUE(HasText(sleeps[0].screen, 21, 32, "Function Aborted!", 9, 0));
  EXPECT_TRUE(RowBlank(sleeps[0].screen, 22));
}

TEST(AreaLists, ChoosingAreaWithoutAccessFileIsFatal) {
  Loaded r(Conferences(9, {7}), Conferences(1, {}));
  r.Load();
  r.backend().Type("7\r");
  try {
    editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
    ADD_FAILURE() << "no fatal error";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
  // Changing the state must not create the missing access file on the way to the exit.
  EXPECT_FALSE(r.board.dir.Exists("MWORK/F0007.USR"));
}

TEST(AreaLists, ToggleFromPageTwoRestartsAtPageOne) {
  // Twenty-two entries make three pages, so page 2 still ends in a prompt that can take the E.
  std::vector<int> priv;
  for (int k = 1; k <= 22; ++k) priv.push_back(k);
  Loaded r(Conferences(22, priv), Conferences(1, {}));
  r.WriteMwork("F0012.USR", Bytes({0, 0}));
  r.Load();
  // Page 1, any key, page 2, E there, the dialog, then page 1 and Q.
  r.backend().Type(" e12\rq");
  editor::FileAreaList(r.list());
  EXPECT_EQ(r.ReadMwork("F0012.USR"), Bytes({1, 0}));
  EXPECT_EQ(r.backend().pendingKeys(), 0u);

  auto keys = KeyScreens(r.backend());
  ASSERT_EQ(keys.size(), 6u);  // two prompts, the dialog's "1", "2" and Enter, a prompt
  EXPECT_TRUE(HasText(keys[1], 4, 15, "Area 11", 15, 0));
  EXPECT_TRUE(HasText(keys[2], 4, 15, "Area 11", 15, 0));  // the dialog opens over page 2
  EXPECT_TRUE(HasText(keys[2], 21, 20, "Enter Conference Number to Change", 7, 0));
  // The page 1 prompt takes the q, which shows that the list started over instead of going back to
  // page 2.
  EXPECT_TRUE(HasText(keys[5], 4, 15, "Area 1", 15, 0));
  EXPECT_TRUE(HasText(keys[5], 21, 26, "Press Any Key to See More...", 8, 0));
  EXPECT_EQ(Trimmed(r.screen(), 4), "   1          Area 1");
  EXPECT_TRUE(RowBlank(r.screen(), 21));
}

// A toggle from the page prompt of a conference whose row has been drawn:
// the list drawn again shows what was written, on page 1 and on page 2.
TEST(AreaLists, ARowDrawnAgainAfterItsToggleShowsTheNewState) {
  struct Case {
    const char* what;
    bool file;
    int conf;
    std::string before;  // user 1's record
    // Typed from the page 1 prompt on. In " e12\r q" the blank goes to page 2, e12 and Enter
    // toggle there, the list starts over at page 1, the second blank returns to page 2 and q
    // stops.
    const char* keys;
    // Conferences 2 and 12 are each the second entry of their page, which puts them in row 5.
    int row;
    const char* shown;
    int colour;
  };
  const Case cases[] = {
      {"file 0 to 1, page 1", true, 2, Bytes({0, 0}), "e2\rq", 5, "Yes", 14},
      {"file 1 to 0, page 1", true, 2, Bytes({1, 0}), "e2\rq", 5, "No ", 28},
      {"file 2 stays, page 1", true, 2, Bytes({2, 0}), "e2\rq", 5, "Unknown", 1},
      {"file 0 to 1, page 2", true, 12, Bytes({0, 0}), " e12\r q", 5, "Yes", 14},
      {"msg 2 to 1, page 1", false, 2, Bytes({9, 9, 2, 0, 9, 9, 9, 9}), "e2\rq", 5, "Yes", 14},
      {"msg 1 to 0, page 2", false, 12, Bytes({9, 9, 1, 0, 9, 9, 9, 9}), " e12\r q", 5, "No ", 28},
  };
  std::vector<int> priv;
  for (int k = 1; k <= 22; ++k) priv.push_back(k);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded r(Conferences(22, priv), Conferences(22, priv));
    char name[16];
    // The file name carries the number in four digits: conference 2 gives F0002.USR or M0002.LMR.
    std::snprintf(name, sizeof name, c.file ? "F%04d.USR" : "M%04d.LMR", c.conf);
    r.WriteMwork(name, c.before);
    r.Load();
    r.backend().Type(c.keys);
    if (c.file)
      editor::FileAreaList(r.list());
    else
      editor::MsgAreaList(r.list());
    EXPECT_EQ(r.backend().pendingKeys(), 0u);
    // Both kinds are named "Area" in this test, as the message conferences are made without a name
    // of their own.
    EXPECT_TRUE(HasText(r.screen(), c.row, 15, "Area " + std::to_string(c.conf), 15, 0));
    EXPECT_TRUE(HasText(r.screen(), c.row, c.file ? 65 : 70, c.shown, c.colour, 0));
  }
}

// What the list knows of the access lasts one call: a list opened again
// shows what another program wrote since.
TEST(AreaLists, AListOpenedAgainReadsTheAccessAgain) {
  Loaded r(Conferences(3, {1, 3}), Conferences(1, {}));
  r.WriteMwork("F0003.USR", Bytes({0, 0}));
  r.Load();
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 5, 65, "No ", 28, 0));
  EXPECT_EQ(r.screen().Text(4, 65, 71), std::string(7, ' '));  // no access file
  r.WriteMwork("F0003.USR", Bytes({1, 0}));
  // Area 1 had no access file during the first call, so this also shows that its absence is not
  // remembered.
  r.WriteMwork("F0001.USR", Bytes({2, 0}));
  editor::FileAreaList(r.list());
  EXPECT_TRUE(HasText(r.screen(), 5, 65, "Yes", 14, 0));
  EXPECT_TRUE(HasText(r.screen(), 4, 65, "Unknown", 1, 0));
}

TEST(AreaLists, ConferenceAboveFourDigitsHasNoAccessColumn) {
  // 10,001 file areas; only the last is private and has no access file name.
  Loaded r(Conferences(10001, {10001}), Conferences(1, {}));
  r.Load();
  editor::FileAreaList(r.list());
  EXPECT_EQ(Trimmed(r.screen(), 4), "   10001      Area 10001");

  // The number is on the list, yet the dialog's limit of 9,999 refuses it: first the range
  // message, then the invalid choice.
  r.backend().Type("10001\r");
  editor::FileAreaList(r.list(), editor::ListStart::ChangeMode);
  auto sleeps = r.backend().sleeps();
  ASSERT_EQ(sleeps.size(), 2u);
  EXPECT_TRUE(HasText(sleeps[0].screen, 21, 1, "You cannot enter", 14, 0));
  EXPECT_TRUE(HasText(sleeps[1].screen, 21, 22, "That is an Invalid Conference Choice.", 8, 0));
}

TEST(AreaLists, CheckChoiceAgainstEachKind) {
  // Different numbers are private in the two kinds, so a check that looked in the wrong table
  // would give the opposite answer for 4 and for 6.
  Loaded r(Conferences(9, {4}), Conferences(9, {6}));
  r.Load();
  EXPECT_TRUE(editor::CheckFileConfChoice(r.list(), "4"));
  // A leading blank and a leading zero do not change the value, which is still 4.
  EXPECT_TRUE(editor::CheckFileConfChoice(r.list(), " 04"));
  EXPECT_FALSE(editor::CheckFileConfChoice(r.list(), "6"));
  EXPECT_TRUE(editor::CheckMsgConfChoice(r.list(), "6"));
  EXPECT_FALSE(editor::CheckMsgConfChoice(r.list(), "4"));
}

}  // namespace
