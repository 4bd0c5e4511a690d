// The command line, CORBIEL.CFG and the tables start-up builds.
#include <gtest/gtest.h>

#include "editor/area_lists.h"
#include "editor/config.h"
#include "editor/editor_state.h"
#include "editor/startup.h"
#include "platform/errors.h"
#include "support/board_fixture.h"
#include "support/test_support.h"

namespace {

using testsupport::MakeUser;


// Tests start-up from three sides: how configuration entries are read, what counts and tables are
// left in EditorState, and what the screen shows on the way. The ConfigFile tests call ConfigLine
// and BbsPath directly on a state. The others run the editor on a temporary board through StartUp,
// which stops at the first wait for a key because none is supplied, so the state can be examined
// afterwards. Recorder keeps copies of the screen as it changes, since the messages are gone by
// the time the run stops.
class ConfigFile : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  testsupport::ConsoleRig rig;
  // Declared after rig on purpose: members are built in order, and the state takes the rig's
  // console.
  editor::EditorState st{rig.con};
};

TEST_F(ConfigFile, EntriesAreWholeLinesReadOnce) {
  std::string text = "C:\\DUNVIK\\MWORK\\USERS.DAT\r\n  C:\\DUNVIK, main\r\n\r\n\"quoted\"\n";
  for (int i = 5; i <= 20; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.Write("CORBIEL.CFG", text);
  testsupport::ChangeDir cd(dir.path());
  EXPECT_EQ(editor::ConfigLine(st, 1), "C:\\DUNVIK\\MWORK\\USERS.DAT");
  EXPECT_EQ(editor::ConfigLine(st, 2), "  C:\\DUNVIK, main");
  EXPECT_EQ(editor::ConfigLine(st, 3), "");
  EXPECT_EQ(editor::ConfigLine(st, 4), "\"quoted\"");
  EXPECT_EQ(editor::ConfigLine(st, 15), "line 15");
  EXPECT_EQ(editor::ConfigLine(st, 16), "");
  EXPECT_EQ(editor::ConfigLine(st, 0), "");
  // Read once: a change to the file is not seen, nor its removal.
  dir.Write("CORBIEL.CFG", "other\r\n");
  std::filesystem::remove(dir.path() / "CORBIEL.CFG");
  EXPECT_EQ(editor::ConfigLine(st, 1), "C:\\DUNVIK\\MWORK\\USERS.DAT");
}

TEST_F(ConfigFile, ShortFileGivesEmptyEntriesAndMissingFileIs53) {
  {
    dir.Write("CORBIEL.CFG", "only one");
    testsupport::ChangeDir cd(dir.path());
    EXPECT_EQ(editor::ConfigLine(st, 1), "only one");
    EXPECT_EQ(editor::ConfigLine(st, 2), "");
  }
  testsupport::TempDir empty;
  testsupport::ChangeDir cd(empty.path());
  // A new state is needed: st has already read its configuration and would answer from memory
  // without noticing that the file is missing.
  editor::EditorState fresh(rig.con);
  try {
    editor::ConfigLine(fresh, 1);
    ADD_FAILURE() << "no error for a missing file";
  } catch (const platform::RunTimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
}

// A separator is added unless the main directory already ends in a backslash or a slash, and an
// empty one gets it too. Nothing is converted, so "/srv/bbs/" keeps its slashes in front of the
// backslash of the rest.
TEST_F(ConfigFile, BbsPathJoinsWithExactlyOneSeparator) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\DUNVIK", "C:\\DUNVIK\\MWORK\\FAREA.DAT"},
      {"C:\\DUNVIK\\", "C:\\DUNVIK\\MWORK\\FAREA.DAT"},
      {"/srv/bbs/", "/srv/bbs/MWORK\\FAREA.DAT"},
      {"", "\\MWORK\\FAREA.DAT"},
  };
  for (const auto& [main, want] : cases) {
    editor::EditorState s(rig.con);
    // Marks the configuration as read, so that BbsPath takes entry 2 from here and looks for no
    // file.
    s.ConfigRead = true;
    s.ConfigEntries[2] = main;
    EXPECT_EQ(editor::BbsPath(s, "MWORK\\FAREA.DAT"), want) << main;
  }
}

// ---- The tables start-up leaves for the screens ----

// Runs start-up to the record screen's first key wait; no key ends it there.
void StartUp(editor::EditorState& st, const testsupport::Board& b) {
  testsupport::ChangeDir cd(b.dir.path());
  // RunEditor lets InputEnded through to the caller, whereas RunEditorMain turns the same end into
  // status 0. st stays as start-up left it.
  EXPECT_THROW(editor::RunEditor(st), platform::InputEnded);
}

TEST(StartUpTables, CountsAndProtocolValuesFromTheBoard) {
  std::vector<shared::UserRecord> users = {MakeUser("Ann"), MakeUser("Bob"), MakeUser("Cy")};
  users[0].Set(shared::fields::Protocol, 'X');
  users[1].Set(shared::fields::Protocol, 0);
  users[2].Set(shared::fields::Protocol, 'G');
  struct Case {
    size_t fileAreaBytes, msgConfBytes;
    int16_t fileCount, msgCount;
  };
  // Partial trailing records count by rounding, halves to even.
  const std::vector<Case> cases = {{2048, 2500, 4, 25}, {1280, 2550, 2, 26}, {1281, 150, 3, 2}, {257, 51, 1, 1}};
  // Worked through: 1280 / 512 = 2.5 gives 2, but 1281 bytes give 3; 2550 / 100 = 25.5 gives 26
  // and 150 / 100 = 1.5 gives 2. 257 and 51 bytes are each just over half a record and count as 1.
  for (const auto& c : cases) {
    testsupport::Board board(users);
    board.dir.Write("MWORK/FAREA.DAT", std::string(c.fileAreaBytes, '\0'));
    board.dir.Write("MWORK/MCONF.DAT", std::string(c.msgConfBytes, '\0'));
    testsupport::ConsoleRig rig;
    editor::EditorState st(rig.con);
    // Blanks in front and small letters, to show that start-up trims and capitalises the command
    // line in place.
    st.CommandLine = "  noProto";
    StartUp(st, board);
    EXPECT_EQ(st.CommandLine, "NOPROTO");
    EXPECT_EQ(st.FileConfCount, c.fileCount) << c.fileAreaBytes;
    EXPECT_EQ(st.MsgConfCount, c.msgCount) << c.msgConfBytes;
    const editor::ConfLists lists(st.FileConfCount, st.MsgConfCount);
    // One more than the count: records are numbered from 1 and slot 0 is spare.
    EXPECT_EQ(lists.file.numbers.size(), static_cast<size_t>(c.fileCount) + 1);
    EXPECT_EQ(lists.msg.numbers.size(), static_cast<size_t>(c.msgCount) + 1);
    EXPECT_EQ(st.UserFilePath, board.userFile());
    EXPECT_EQ(st.UserCount, 3);
    // The first 0 is the spare slot, the second is Bob's own value. The values are read from the
    // user file even with NOPROTO given.
    EXPECT_EQ(st.UserProtocol, (std::vector<int16_t>{0, 'X', 0, 'G'}));
    EXPECT_EQ(st.UserProtocolName.size(), 4u);
    EXPECT_EQ(st.UserNameTable.size(), 4u);
  }
}

// Keeps every state of the screen, so a test can see what start-up showed
// and cleared again without waiting.
class Recorder : public platform::ScriptedBackend {
 public:
  void Changed(const platform::Screen& s) override { changes.push_back(s); }
  std::vector<platform::Screen> changes;
  // The first recorded screen with text at (row, col).
  const platform::Screen* First(int row, int col, std::string_view text) const {
    // The last column is inclusive, so " 3 " at column 45 is compared with columns 45 to 47. The
    // pointer returned leads into changes and holds only while no further screen is recorded, so
    // call this after the run.
    for (const auto& s : changes)
      if (s.Text(row, col, col + static_cast<int>(text.size()) - 1) == text) return &s;
    return nullptr;
  }
};

// The counter is checked by its numbers, each with a blank on both sides, one for each of the
// three users.
TEST(StartUpScreens, MessagesAndTheProtocolCounter) {
  testsupport::Board board({MakeUser("Ann"), MakeUser("Bob"), MakeUser("Cy")});
  board.dir.Write("MWORK/USRS.DAT", "kept");
  // Seconds since midnight: the start of the day, a time within it and its last moment. The
  // colours are tested as ranges rather than fixed values at each of them.
  for (double clock : {0.0, 4321.5, 86399.9}) {
    Recorder rec;
    rec.SetClock(clock);
    platform::Console con(rec);
    editor::EditorState st(con);
    StartUp(st, board);

    const platform::Screen* init = rec.First(13, 24, "Initializing....Please Wait....");
    ASSERT_NE(init, nullptr);
    int fg = init->at(13, 24).fg;
    EXPECT_TRUE(fg >= 1 && fg <= 15) << fg;  // 0 shows as 7
    for (int row = 1; row <= 25; ++row)
      if (row != 13) {
        EXPECT_TRUE(testsupport::RowBlank(*init, row)) << row;
      }

    const platform::Screen* load = rec.First(14, 19, "Loading User Protocol Data into Arrays....");
    ASSERT_NE(load, nullptr);
    fg = load->at(14, 19).fg;
    EXPECT_TRUE(fg >= 1 && fg <= 31) << fg;
    const platform::Screen* last = rec.First(15, 45, " 3 ");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(testsupport::HasText(*last, 15, 30, "Record #......:", 15));
    EXPECT_EQ(last->at(15, 45).bg, 0);
    EXPECT_FALSE(last->cursorVisible);
    // Each record's number in turn.
    EXPECT_NE(rec.First(15, 45, " 1 "), nullptr);
    EXPECT_NE(rec.First(15, 45, " 2 "), nullptr);

    // The pass ends with a clear screen before the record screen is drawn.
    bool cleared = false;
    // Finds the place of last by its address, then looks through the later screens for one whose
    // rows are all blank. The flag starts as true for each screen and any row with text turns it
    // false.
    for (size_t i = 0; i < rec.changes.size(); ++i)
      if (&rec.changes[i] == last) {
        for (size_t j = i + 1; j < rec.changes.size() && !cleared; ++j) {
          cleared = true;
          for (int row = 1; row <= 25; ++row) cleared = cleared && testsupport::RowBlank(rec.changes[j], row);
        }
      }
    EXPECT_TRUE(cleared);
  }
}

// The option is recognised after other words on the command line. It leaves out the pass over the
// users, so their protocol names stay empty, but not the loading of the external protocol menu.
TEST(StartUpScreens, NoProtoShowsNoPassAndDoesNotClear) {
  testsupport::Board board({MakeUser("Ann"), MakeUser("Bob")});
  board.dir.Write("MWORK/USRS.DAT", "kept");
  board.dir.Write("NWORK/EXTPROT.MNU", "Q Quick,1\r\n");
  Recorder rec;
  platform::Console con(rec);
  editor::EditorState st(con);
  st.CommandLine = "/bbs noproto";
  StartUp(st, board);
  EXPECT_EQ(rec.First(14, 19, "Loading User Protocol Data into Arrays...."), nullptr);
  EXPECT_EQ(rec.First(15, 30, "Record #......:"), nullptr);
  for (size_t i = 1; i < st.UserProtocolName.size(); ++i) EXPECT_EQ(st.UserProtocolName[i], "");
  ASSERT_EQ(st.ExtProtocolLine.size(), 2u);  // the menu is loaded all the same
  EXPECT_EQ(st.ExtProtocolLine[1], "Q Quick,1");
  // Nothing cleared the "Initializing" line before the record screen began.
  const platform::Screen* init = rec.First(13, 24, "Initializing....Please Wait....");
  ASSERT_NE(init, nullptr);
  size_t at = static_cast<size_t>(init - rec.changes.data());
  for (size_t j = at + 1; j < rec.changes.size(); ++j) {
    const auto& s = rec.changes[j];
    if (s.Text(13, 24, 54) != "Initializing....Please Wait....") break;
    bool blank = true;
    for (int row = 1; row <= 25; ++row) blank = blank && testsupport::RowBlank(s, row);
    EXPECT_FALSE(blank) << "the screen was cleared";
  }
}

}  // namespace
