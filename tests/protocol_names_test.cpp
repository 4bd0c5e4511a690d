// Protocol names: the built-ins, the board's menu file and the pass that
// names every user's protocol at start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/config.h"
#include "editor/editor_state.h"
#include "editor/protocol_names.h"
#include "support/test_support.h"

namespace {

// An editor state over a scratch directory that has an NWORK folder but no protocol menu until a
// test writes one. The state gets the board's directory only, with no users.
class ProtocolNames : public ::testing::Test {
 protected:
  ProtocolNames() {
    st.ConfigRead = true;
    st.ConfigEntries[2] = dir.str();
    // Makes the folder exist while EXTPROT.MNU is still absent.
    dir.Write("NWORK/.keep", "");
  }
  std::string MenuPath() { return editor::BbsPath(st, "NWORK\\EXTPROT.MNU"); }
  // Writes the menu and loads its lines into the state. The keys are not built here but at the
  // first lookup that finds the file, so a test can still change the state in between.
  void WriteMenu(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    dir.Write("NWORK/EXTPROT.MNU", text);
    editor::LoadExtProtocolMenu(st);
  }
  // Takes an int so that tests can pass characters and plain numbers alike.
  std::string Name(int value) { return editor::ProtocolNameOf(st, MenuPath(), static_cast<int16_t>(value)); }

  testsupport::TempDir dir;
  testsupport::ConsoleRig rig;
  editor::EditorState st{rig.con};
};

TEST_F(ProtocolNames, BuiltInsWithoutAMenu) {
  editor::LoadExtProtocolMenu(st);
  EXPECT_TRUE(st.ExtProtocolLine.empty());
  // The value is compared whole and by case: 120 is a lower-case "x", and 344 is 88 + 256, which
  // would pass for "X" if cut down to one byte.
  const std::vector<std::pair<int, std::string>> cases = {
      {88, "Xmodem"},     {75, "Xmodem-1K"},   {89, "Ymodem"},       {71, "Ymodem-G"},
      {90, "Zmodem"},     {0, "No Default"},   {65, "Undetectable"}, {120, "Undetectable"},
      {-1, "Undetectable"}, {344, "Undetectable"},
  };
  for (const auto& [value, name] : cases) EXPECT_EQ(Name(value), name) << value;
}

TEST_F(ProtocolNames, MenuLinesNameTheirKeysFirst) {
  // The first character is the key, the second is skipped, and the name runs from the third up to
  // the next comma or the end of the line. So "E,,e" has an empty name, as its third character is
  // already the comma.
  WriteMenu({"X Super Xmodem,S,1", "x lower case,2", "A Alpha \"quoted\" name,A,3", "B,Comma passed over", "E,,e",
             "C No comma at all", "D", "\x82 High byte,1"});
  EXPECT_EQ(Name('X'), "Super Xmodem");  // replaces the built-in
  EXPECT_EQ(Name('x'), "lower case");    // keys compare by character code
  EXPECT_EQ(Name('A'), "Alpha \"quoted\" name");
  EXPECT_EQ(Name('B'), "Comma passed over") << "the second character is passed over, whatever it is";
  EXPECT_EQ(Name('E'), "");
  EXPECT_EQ(Name('C'), "No comma at all");
  EXPECT_EQ(Name('D'), "");
  // As a signed char this key would be negative, so it has to be compared as the unsigned value
  // 130.
  EXPECT_EQ(Name(0x82), "High byte");
  EXPECT_EQ(Name('Z'), "Zmodem");
  EXPECT_EQ(Name(0), "No Default");
  EXPECT_EQ(Name('Q'), "Undetectable");
}

TEST_F(ProtocolNames, AnEmptyLineEndsTheMenuInUse) {
  WriteMenu({"A Alpha,1", "", "B Beta,2", "Z Zeta,3"});
  // Four lines and the filler at index 0.
  ASSERT_EQ(st.ExtProtocolLine.size(), 5u);  // all lines are loaded
  EXPECT_EQ(Name('A'), "Alpha");
  EXPECT_EQ(Name('B'), "Undetectable");
  // The Z line stands after the empty one, so the built-in name holds, not "Zeta".
  EXPECT_EQ(Name('Z'), "Zmodem");
  EXPECT_EQ(st.ExtProtocolKeyCount, 2) << "the empty line that stopped the keys counts";
}

TEST_F(ProtocolNames, OnlyTheFirstFifteenLinesCount) {
  std::vector<std::string> lines;
  // Keys run from "a" to "t": "o" is the 15th and "p" the first one left out.
  for (int i = 0; i < 20; ++i) lines.push_back(std::string(1, static_cast<char>('a' + i)) + " Proto " + std::to_string(i + 1) + ",x");
  WriteMenu(lines);
  EXPECT_EQ(Name('a'), "Proto 1");
  EXPECT_EQ(Name('o'), "Proto 15");
  EXPECT_EQ(Name('p'), "Undetectable");
  EXPECT_EQ(Name('t'), "Undetectable");
  EXPECT_EQ(st.ExtProtocolKeyCount, 15);
}

TEST_F(ProtocolNames, KeysAreBuiltOnceAndTheFileIsAskedEveryTime) {
  WriteMenu({"K Kermit,1", "G Gee,2"});
  EXPECT_EQ(Name('K'), "Kermit");
  // Two lines give three keys, because the end of the table counts like an empty line.
  EXPECT_EQ(st.ExtProtocolKeyCount, 3);
  // The table of lines is not read again for keys once they are built.
  st.ExtProtocolLine[1] = "Q Changed,1";
  EXPECT_EQ(Name('Q'), "Undetectable");
  EXPECT_EQ(Name('G'), "Gee");
  // A menu that goes away leaves the built-in names.
  std::filesystem::remove(dir.path() / "NWORK/EXTPROT.MNU");
  // The keys are still in the state, but a lookup without the file passes them over.
  EXPECT_EQ(Name('G'), "Ymodem-G");
  EXPECT_EQ(Name('K'), "Xmodem-1K");
}

TEST_F(ProtocolNames, KeysWaitForAMenuThatExists) {
  // Looked up while there is no file: nothing is built yet.
  EXPECT_EQ(Name('X'), "Xmodem");
  EXPECT_EQ(st.ExtProtocolKeyCount, 0);
  // An empty menu file: one key, empty, and built-ins for everything.
  dir.Write("NWORK/EXTPROT.MNU", "");
  editor::LoadExtProtocolMenu(st);
  EXPECT_EQ(Name('X'), "Xmodem");
  // The one key comes from the missing first line, which stops the building at once.
  EXPECT_EQ(st.ExtProtocolKeyCount, 1);
}

// Copies the table into plain strings, index 0 included, so that it can be compared in one go.
std::vector<std::string> Texts(const editor::TextTable& table) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < table.size(); ++i) texts.emplace_back(table[i]);
  return texts;
}

TEST_F(ProtocolNames, PassNamesEveryUserAndCountsOnRow15) {
  WriteMenu({"X Mine,1", "L Local,2"});
  const std::vector<int16_t> values = {88, 76, 0, 90, 'q'};
  st.UserCount = static_cast<int16_t>(values.size());
  // Index 0 is a filler here as well; user n is at index n in both tables.
  st.UserProtocol = {0};
  st.UserProtocol.insert(st.UserProtocol.end(), values.begin(), values.end());
  st.UserProtocolName.assign(values.size() + 1, "");
  editor::ProtocolNamePass(st);
  EXPECT_EQ(Texts(st.UserProtocolName),
            (std::vector<std::string>{"", "Mine", "Local", "No Default", "Zmodem", "Undetectable"}));
  const auto& s = rig.con.screen();
  // The counter is left at the last user, here 5.
  EXPECT_EQ(s.Text(15, 45, 47), " 5 ");
  EXPECT_EQ(s.at(15, 45).bg, 0);
  EXPECT_FALSE(s.cursorVisible);

  // Without the menu the same pass gives the built-in names.
  std::filesystem::remove(dir.path() / "NWORK/EXTPROT.MNU");
  // The second pass must overwrite the names of the first: 88 goes from "Mine" back to "Xmodem",
  // and 76, known only to the menu, becomes "Undetectable".
  editor::ProtocolNamePass(st);
  EXPECT_EQ(Texts(st.UserProtocolName),
            (std::vector<std::string>{"", "Xmodem", "Undetectable", "No Default", "Zmodem", "Undetectable"}));
}

}  // namespace
