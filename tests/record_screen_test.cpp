// The record screen: its layout cell by cell, the forms its values take,
// the name loading pass and the command loop around the handler.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/record_screen.h"
#include "platform/errors.h"
#include "platform/fault_injection.h"
#include "platform/random.h"
#include "shared/number_format.h"
#include "support/board_fixture.h"
#include "support/editor_rig.h"
#include "support/test_support.h"

namespace {

using namespace shared::fields;
using platform::Screen;
using testsupport::EditorRig;
using testsupport::HasText;
using testsupport::MakeUser;

// Blanks are added on the right up to the width, and a text already that long comes back whole,
// never cut. Pad(" 5", 13) gives the two characters and eleven blanks, the blanks a value must
// draw to cover a longer one before it.
std::string Pad(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A run of text in one foreground colour. Its blanks count as drawn cells, so ExpectScreen checks
// their colour too.
struct Piece {
  std::string text;
  int colour;
};
// Pieces laid end to end from a row and column that both count from 1. ExpectScreen moves the
// column on by one for each character, so an earlier piece's length decides where the next one is
// expected.
struct Item {
  int row;
  int col;
  std::vector<Piece> pieces;  // each follows the one before
};

// The values a record screen shows, by the key letter of their field (or
// "proto", "at", "on" for the protocol and the last call's time and date).
using Values = std::map<std::string, std::string>;

// The record screen's layout: every label and value at its row and column
// in its colours.
std::vector<Item> Layout(Values v, int current, int count) {
  // Eighty characters from column 1 fill the row exactly, so the rules on rows 15 and 18 end at
  // column 80, the last one ExpectScreen accepts.
  const std::string rule(80, '\xC4');
  // The map is taken by value because operator[] may insert. A key the caller left out therefore
  // yields an empty text, which claims no cells, and ExpectScreen then wants that area blank
  // instead of reporting a missing value.
  std::vector<Item> items = {
      {1, 24,
       {{"Dunvik User File Editor - ", 9},
        {"1", 10},
        {"\xFA", 15},
        {"0", 10},
        {"\xFA", 15},
        {"9", 10},
        {"\xE1", 2}}},
      {2, 24, {{std::string(32, '~'), 1}}},
      {3, 1, {{"User <", 15}, {"N", 9}, {">ame.........: ", 15}, {v["N"], 7}}},
      {3, 56, {{"<", 15}, {"L", 9}, {">ocked Out......: ", 15}, {v["L"], 7}}},
      {4, 1, {{"<", 15}, {"A", 9}, {">ddress...........: ", 15}, {v["A"], 7}}},
      {4, 56, {{"<", 15}, {"U", 9}, {">ser Deleted....: ", 15}, {v["U"], 7}}},
      {5, 1, {{"<", 15}, {"P", 9}, {">assword..........: ", 15}, {v["P"], 7}}},
      {5, 43, {{"<", 15}, {"&", 9}, {"> Help Status.......: ", 15}, {v["&"], 7}}},
      {6, 1, {{"P", 15}, {"<", 15}, {"H", 9}, {">one Number......: ", 15}, {v["H"], 7}}},
      {6, 43, {{"<", 15}, {"!", 9}, {"> Net Status........: ", 15}, {v["!"], 7}}},
      {7, 1, {{"<", 15}, {"D", 9}, {">ate Of Birth.....: ", 15}, {v["D"], 7}}},
      {7, 43, {{"Current Protocol......: ", 15}}},
      {7, 67, {{v["proto"], 7}}},
      {8, 1, {{"Date ", 15}, {"<", 15}, {"O", 9}, {">f First Call: ", 15}, {v["O"], 7}}},
      {8, 43, {{"Default Ed<", 15}, {"I", 9}, {">tor......: ", 15}, {v["I"], 7}}},
      {9, 1, {{"<", 15}, {"S", 9}, {">ecurity Level....:", 15}, {v["S"], 7}}},
      {9, 43, {{"Numb<", 15}, {"E", 9}, {">r of Uploads...:", 15}, {v["E"], 7}}},
      {10, 1, {{"<", 15}, {"T", 9}, {">ime Left Today...:", 15}, {v["T"], 7}}},
      {10, 43, {{"Number of Do<", 15}, {"W", 9}, {">nloads.:", 15}, {v["W"], 7}}},
      {11, 1, {{"Number of ", 15}, {"<", 15}, {"C", 9}, {">alls...:", 15}, {v["C"], 7}}},
      {11, 43, {{"Number of <", 15}, {"M", 9}, {">essages..: ", 15}, {v["M"], 7}}},
      {12, 1, {{"Last called at......:", 15}, {v["at"], 7}}},
      {12, 43, {{"<", 15}, {"K", 9}, {">ilobytes Downloaded: ", 15}, {v["K"], 7}}},
      {13, 1, {{"Last called on......: ", 15}, {v["on"], 7}}},
      {13, 43, {{"Kilob<", 15}, {"Y", 9}, {">tes Uploaded..: ", 15}, {v["Y"], 7}}},
      {14, 28,
       {{"Record Number", 9},
        {shared::ConsoleNumber(current), 15},
        {"of", 9},
        {shared::ConsoleNumber(count), 15},
        {"     ", 15}}},
      {15, 1, {{rule, 7}}},
      {16, 1, {{"<", 7}, {"]", 15}, {">", 8}, {" Next Record", 5}}},
      {16, 20, {{"<", 7}, {"[", 15}, {">", 8}, {" Previous Record", 4}}},
      {16, 43, {{"<", 7}, {"R", 15}, {">", 8}, {" Change Record #", 3}}},
      {16, 65,
       {{"<", 8}, {"F", 15}, {">", 7}, {" F", 15}, {"i", 10}, {"nd ", 2}, {"U", 15}, {"s", 10}, {"er", 2}}},
      {17, 20, {{"<", 8}, {"ESC", 15}, {">", 7}, {" Quit", 10}}},
      {17, 40, {{"<", 7}, {"}", 15}, {">", 8}, {" Private Configuration", 3}}},
      {18, 1, {{rule, 7}}},
      {19, 1, {{"<", 15}, {"*", 9}, {">", 15}, {" Chat Status.....: ", 15}, {v["*"], 7}}},
      {25, 1, {{"Choose: [", 15}, {" *,!,},],[,A,C,D,E,F,H,K,L,M,N,O,P,Q,R,S,T,U,W,X,Y", 7}, {" ]", 15}}},
  };
  return items;
}

// Every cell of the layout holds its character in its colour on black, and
// every other cell is blank.
void ExpectScreen(const Screen& s, const std::vector<Item>& items) {
  // One row and one column more than the screen has, so that screen positions counting from 1
  // index the array directly. Index 0 stays unused.
  bool covered[26][81] = {};
  // Shared by both loops below, so one wrong screen reports at most ten cells in all. Later
  // differences are still counted but add no message, as the test has failed by then.
  int faults = 0;
  for (const Item& item : items) {
    int col = item.col;
    for (const Piece& p : item.pieces) {
      for (char ch : p.text) {
        // The check comes before the array is written, since column 81 would lie outside it.
        // ASSERT_LE returns from this function only, so the calling test goes on to its next
        // screen.
        ASSERT_LE(col, 80) << "layout runs past column 80 on row " << item.row;
        covered[item.row][col] = true;
        const auto& cell = s.at(item.row, col);
        // The cast matters for characters such as 0xC4 and 0xFA: where char is signed they would
        // be negative and never equal the unsigned cell.
        if (cell.ch != static_cast<uint8_t>(ch) || cell.fg != p.colour || cell.bg != 0) {
          if (++faults <= 10)
            ADD_FAILURE() << "(" << item.row << "," << col << ") want '" << ch << "' in " << p.colour << ", have '"
                          << static_cast<char>(cell.ch) << "' in " << int(cell.fg) << " on " << int(cell.bg)
                          << "; row reads '" << s.Text(item.row) << "'";
        }
        ++col;
      }
    }
  }
  // Cells no piece claimed must hold a blank, in whatever colour. The counter stands last in the
  // condition so that it goes up only for a cell that is really wrong.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (!covered[r][c] && s.at(r, c).ch != ' ' && ++faults <= 10)
        ADD_FAILURE() << "(" << r << "," << c << ") should be blank: row reads '" << s.Text(r) << "'";
}

// An ordinary user with most words set away from their first value.
shared::UserRecord Ordinary() {
  // The three words set here are the ones OrdinaryValues shows as "Super-Expert", "Yes" and
  // "Full-Screen". Everything else on that screen comes from MakeUser, so a change to its defaults
  // must be matched in OrdinaryValues.
  auto rec = MakeUser("John Smith");
  rec.Set(HelpLevel, 2);
  rec.Set(NetStatus, 1);
  rec.Set(DefaultEditor, 2);
  return rec;
}

// A user at every edge the screen has: full-width texts without a NUL,
// words out of range, numbers at their limits, no last call.
shared::UserRecord Odd() {
  shared::UserRecord rec = MakeUser("x");
  rec.StoreText(Name, "Bartholomew Fitzgerald-Smythe J");  // 31: no NUL
  rec.StoreText(Password, "abcdefghijklmnop");              // 16: no NUL
  // Mixed case on purpose: the screen shows the address name-cased, as "New York, Ny", while the
  // name and phone number appear as stored.
  rec.StoreText(Address, "NEW YORK, ny");
  rec.StoreText(PhoneNumber, "555");
  rec.StoreText(BirthDate, "12/25/60");
  // An empty date is still expected as nine drawn blanks, unlike the empty last call below, whose
  // areas get no value at all.
  rec.StoreText(FirstCallDate, "");
  rec.StoreText(LastCall, "");
  rec.Set(LockedOut, 1);
  rec.Set(Deleted, 1);
  // This and the next three words lie outside the values that have a name of their own, so each
  // must fall to its catch-all text: "Beyond Help", "Unknown", "No Default" and "Unavailable".
  rec.Set(HelpLevel, 5);
  rec.Set(NetStatus, 2);
  rec.Set(DefaultEditor, 7);
  rec.Set(ChatStatus, -1);
  // The extremes test the widths: 32767 and -32767 take five digits, and the 32-bit limits further
  // down take ten digits, plus a sign when negative.
  rec.Set(SecurityLevel, 32767);
  rec.Set(TimeLeftToday, -32767);
  rec.Set(CallCount, -1);
  rec.Set(UploadCount, -5);
  rec.Set(DownloadCount, 2147483647);
  rec.Set(MessageCount, 0);
  rec.Set(KilobytesDownloaded, -2147483647);
  rec.Set(KilobytesUploaded, 123);
  return rec;
}

// What the screen must show for Ordinary(), trailing blanks included, because the padding is drawn
// in the value's colour. The leading blank differs by field: " 20" and " 3" keep a place for the
// sign, while "42" and "2048" are bare digits.
Values OrdinaryValues() {
  return {{"N", Pad("John Smith", 31)},
          {"L", "No "},
          {"A", Pad("Springfield, Il", 31)},
          {"U", "No "},
          {"P", Pad("******", 16)},
          {"&", "Super-Expert "},
          {"H", "555-123-4567 "},
          {"!", "Yes     "},
          {"D", "04/12/71 "},
          {"proto", Pad("Zmodem", 14)},
          {"O", "01/02/93 "},
          {"I", "Full-Screen  "},
          {"S", " 20     "},
          {"E", Pad(" 3", 14)},
          {"T", " 60     "},
          {"W", Pad(" 12", 14)},
          {"C", Pad(" 5", 13)},
          {"M", Pad("42", 12)},
          {"at", " 2:35 PM     "},
          {"K", Pad("2048", 12)},
          {"on", Pad("06-14-95", 15)},
          {"Y", Pad("150", 12)},
          {"*", "Available  "}};
}

// What the screen must show for Odd(). The protocol is the first 14 characters of the table entry
// the test sets, all that fits from column 67 to 80. A negative kilobyte count is padded to 13
// columns where others take 12. The empty "at" and "on" claim no cells, so ExpectScreen wants them
// blank.
Values OddValues() {
  return {{"N", "Bartholomew Fitzgerald-Smythe J"},
          {"L", "Yes "},
          {"A", Pad("New York, Ny", 31)},
          {"U", "Yes "},
          {"P", std::string(16, '*')},
          {"&", "Beyond Help  "},
          {"H", Pad("555", 13)},
          {"!", "Unknown "},
          {"D", "12/25/60 "},
          {"proto", "Xmodem-1K Exte"},
          {"O", std::string(9, ' ')},
          {"I", "No Default  "},
          {"S", " 32767     "},
          {"E", Pad(" -5", 14)},
          {"T", " -32767     "},
          {"W", Pad(" 2147483647", 14)},
          {"C", Pad("-1", 13)},
          {"M", Pad("0", 12)},
          {"at", ""},
          {"K", Pad("-2147483647", 13)},
          {"on", ""},
          {"Y", Pad("123", 12)},
          {"*", "Unavailable"}};
}

// Keeps the waits for a key, in order, and drops other kinds. Each holds the screen as it stood
// when the key was asked for, so entry 0 is the screen before the first typed key took effect.
std::vector<platform::ScriptedBackend::Wait> KeyWaits(const platform::ScriptedBackend& b) {
  std::vector<platform::ScriptedBackend::Wait> out;
  for (const auto& w : b.waits())
    if (w.kind == platform::ScriptedBackend::Wait::Key) out.push_back(w);
  return out;
}

TEST(RecordScreenLayout, TwoRecordsEachDrawnOverTheOther) {
  EditorRig rig({Ordinary(), Odd()});
  rig.st.UserProtocolName.Set(1, "Zmodem");
  rig.st.UserProtocolName.Set(2, "Xmodem-1K Extended!!");  // 20: cut to 14
  rig.backend.Type("][}");
  editor::RecordScreen(rig.st);

  auto waits = KeyWaits(rig.backend);
  ASSERT_EQ(waits.size(), 3u);
  {
    SCOPED_TRACE("record 1 after the loading pass");
    ExpectScreen(waits[0].screen, Layout(OrdinaryValues(), 1, 2));
  }
  {
    // Its values are shorter or absent where record 1 had some, so every
    // stale cell would show; the last call's areas are blanked.
    SCOPED_TRACE("record 2 over record 1");
    ExpectScreen(waits[1].screen, Layout(OddValues(), 2, 2));
  }
  {
    SCOPED_TRACE("record 1 over record 2");
    ExpectScreen(waits[2].screen, Layout(OrdinaryValues(), 1, 2));
  }
  // The prompt leaves the cursor behind it on row 25: nothing scrolled.
  EXPECT_EQ(waits[2].screen.row, 25);
  EXPECT_EQ(waits[2].screen.col, 62);
}

TEST(RecordScreenLayout, OneRecordAndTheLongestRecordLine) {
  EditorRig one({Ordinary()});
  // Draws once without the key loop, so no keys need to be scripted.
  one.LoadAsRecordScreen();
  editor::DrawRecordScreen(one.st);
  // ConsoleNumber puts a blank on both sides of a positive number, so the line is 13 + 3 + 2 + 3 +
  // 5 = 26 characters, columns 28 to 53. The same sum places "of" at column 44.
  EXPECT_EQ(one.con.screen().Text(14, 28, 53), "Record Number 1 of 1      ");
  EXPECT_TRUE(HasText(one.con.screen(), 14, 28, "Record Number", 9));
  EXPECT_TRUE(HasText(one.con.screen(), 14, 44, "of", 9));
  EXPECT_TRUE(HasText(one.con.screen(), 14, 41, " 1 ", 15));
  EXPECT_TRUE(HasText(one.con.screen(), 14, 46, " 1      ", 15));

  EditorRig many({Ordinary()});
  many.LoadAsRecordScreen();
  // Only the state is changed and the file still has one record, since the line takes both numbers
  // from the state. With seven characters for each number it grows to 34, columns 28 to 61.
  many.st.UserCount = 32767;
  many.st.CurrentRecord = 32767;
  editor::DrawRecordScreen(many.st);
  EXPECT_EQ(many.con.screen().Text(14, 28, 61), "Record Number 32767 of 32767      ");
}

// Each value form on a fresh screen, padding included.
TEST(RecordScreenValues, NumberFormsAndCodedWords) {
  // One value form: a change to the record, the place where the value starts, and the exact text
  // expected there in colour 7, trailing blanks included.
  struct Case {
    const char* what;
    std::function<void(shared::UserRecord&)> set;
    int row, col;
    std::string shown;
  };
  // The numbers take three forms. Uploads, downloads and time left put a blank before the signed
  // text, as in " -5". Security level and calls give that place to the minus sign, as in "-5"
  // against " 32767". Messages and kilobytes are bare text followed by blanks, so a negative one
  // runs one column further.
  const Case cases[] = {
      {"uploads -5: signed text", [](auto& r) { r.Set(UploadCount, -5); }, 9, 66, Pad(" -5", 14)},
      {"uploads 0", [](auto& r) { r.Set(UploadCount, 0); }, 9, 66, Pad(" 0", 14)},
      {"uploads lowest", [](auto& r) { r.Set(UploadCount, -2147483647); }, 9, 66, " -2147483647  "},
      {"downloads 7", [](auto& r) { r.Set(DownloadCount, 7); }, 10, 66, Pad(" 7", 14)},
      {"time left -5", [](auto& r) { r.Set(TimeLeftToday, -5); }, 10, 22, " -5     "},
      {"time left 0", [](auto& r) { r.Set(TimeLeftToday, 0); }, 10, 22, " 0     "},
      {"security -3: number text", [](auto& r) { r.Set(SecurityLevel, -3); }, 9, 22, "-3     "},
      {"calls -5", [](auto& r) { r.Set(CallCount, -5); }, 11, 22, Pad("-5", 13)},
      {"calls 32767", [](auto& r) { r.Set(CallCount, 32767); }, 11, 22, Pad(" 32767", 13)},
      {"messages 0: bare text", [](auto& r) { r.Set(MessageCount, 0); }, 11, 67, "0" + std::string(11, ' ')},
      {"messages -5: 13 columns", [](auto& r) { r.Set(MessageCount, -5); }, 11, 67, "-5" + std::string(11, ' ')},
      {"kb down highest", [](auto& r) { r.Set(KilobytesDownloaded, 2147483647); }, 12, 67, "2147483647  "},
      {"kb up -1", [](auto& r) { r.Set(KilobytesUploaded, -1); }, 13, 67, "-1" + std::string(11, ' ')},
      {"help 0", [](auto& r) { r.Set(HelpLevel, 0); }, 5, 67, "Novice       "},
      {"help 1", [](auto& r) { r.Set(HelpLevel, 1); }, 5, 67, "Expert       "},
      {"help -1", [](auto& r) { r.Set(HelpLevel, -1); }, 5, 67, "Beyond Help  "},
      {"net 0", [](auto& r) { r.Set(NetStatus, 0); }, 6, 67, "No      "},
      {"net -1", [](auto& r) { r.Set(NetStatus, -1); }, 6, 67, "Unknown "},
      {"chat 1", [](auto& r) { r.Set(ChatStatus, 1); }, 19, 23, "Unavailable"},
      {"locked 2 is not locked", [](auto& r) { r.Set(LockedOut, 2); }, 3, 76, "No "},
      {"deleted -1 is not deleted", [](auto& r) { r.Set(Deleted, -1); }, 4, 76, "No "},
      {"editor 1", [](auto& r) { r.Set(DefaultEditor, 1); }, 8, 67, "Line Editor  "},
      {"editor 0", [](auto& r) { r.Set(DefaultEditor, 0); }, 8, 67, "No Default  "},
      {"editor -1", [](auto& r) { r.Set(DefaultEditor, -1); }, 8, 67, "No Default  "},
      {"empty password", [](auto& r) { r.StoreText(Password, ""); }, 5, 23, std::string(16, ' ')},
      {"password abc", [](auto& r) { r.StoreText(Password, "abc"); }, 5, 23, Pad("***", 16)},
      {"address name-cased", [](auto& r) { r.StoreText(Address, "o'neil, mary-jane"); }, 4, 23,
       Pad("O'Neil, Mary-Jane", 31)},
      {"phone full width", [](auto& r) { r.StoreText(PhoneNumber, "555-123-45678"); }, 6, 23, "555-123-45678"},
      {"name kept as stored", [](auto& r) { r.StoreText(Name, "JOHN smith"); }, 3, 23, Pad("JOHN smith", 31)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case, so no text from an earlier case can fill in for blanks that were
    // not drawn.
    EditorRig rig({MakeUser("John Smith")});
    rig.LoadAsRecordScreen();
    // The change must come after the load, which fills the buffer from the file, and before the
    // draw, which shows the buffer as it stands.
    c.set(rig.st.record);
    editor::DrawRecordScreen(rig.st);
    EXPECT_TRUE(HasText(rig.con.screen(), c.row, c.col, c.shown, 7));
  }
}

TEST(RecordScreenValues, UnknownEditorIsZeroInTheBufferOnly) {
  auto rec = MakeUser("John Smith");
  rec.Set(DefaultEditor, 7);
  EditorRig rig({rec});
  std::string before = rig.board.usersBytes();
  rig.backend.Type("x}");
  editor::RecordScreen(rig.st);
  EXPECT_TRUE(HasText(rig.con.screen(), 8, 67, "No Default  ", 7));
  EXPECT_EQ(rig.st.record.Get(DefaultEditor), 0);
  EXPECT_EQ(rig.board.usersBytes(), before);  // nothing was changed, so nothing written
}

// The unknown editor is taken as none where the record is read, not where
// it is drawn: drawing leaves the buffer as it is, and a change of the
// record writes the 0 back with it, every other byte as it was.
TEST(RecordScreenValues, UnknownEditorResetOnReadWrittenOnEdit) {
  auto rec = MakeUser("John Smith");
  rec.Set(DefaultEditor, 7);
  {
    EditorRig rig({rec});
    rig.LoadAsRecordScreen();
    const shared::UserRecord drawn = rig.st.record;
    editor::DrawRecordScreen(rig.st);
    EXPECT_TRUE(HasText(rig.con.screen(), 8, 67, "No Default  ", 7));
    EXPECT_EQ(std::memcmp(rig.st.record.data(), drawn.data(), shared::UserRecord::kSize), 0);
  }
  EditorRig rig({rec});
  std::string before = rig.board.usersBytes();
  rig.backend.Type("s250\r}");
  editor::RecordScreen(rig.st);
  std::string after = rig.board.usersBytes();
  ASSERT_EQ(after.size(), before.size());
  std::string expected = before;
  expected.replace(SecurityLevel.offset, 2, std::string("\xFA\0", 2));  // 250
  expected.replace(DefaultEditor.offset, 2, std::string(2, '\0'));
  EXPECT_EQ(after, expected);
}

// The time of the last call on the 12-hour clock and its date, each drawn
// over the record before it, which called at 23:59 with a longer date.
TEST(RecordScreenValues, LastCallTimeAndDate) {
  struct Case {
    std::string lastCall;
    std::string time;  // at (12, 22)
    std::string date;  // at (13, 23)
  };
  // Hours from 13 up lose 12, so 14:35 becomes 2:35 PM. Hour 0 becomes 12 AM and hour 12 stays 12
  // PM. The hour loses its leading zero and the minutes keep theirs, as 09:05 shows.
  const Case cases[] = {
      {"06-14-95 14:35", " 2:35 PM     ", "06-14-95"},
      {"06-14-95 09:05", " 9:05 AM     ", "06-14-95"},
      {"06-14-95 00:10", " 12:10 AM     ", "06-14-95"},
      {"06-14-95 12:00", " 12:00 PM     ", "06-14-95"},
      {"06-14-95 01:00", " 1:00 AM     ", "06-14-95"},
      {"1-2-95 13:07", " 1:07 PM     ", "1-2-95"},  // a shorter date covers the longer one
      {"06-14-95", " 12 AM     ", "06-14-95"},    // no time: the hour of nothing is 0
      {"", "", ""},                              // no last call: both areas blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("LastCall '" + c.lastCall + "'");
    auto before = MakeUser("Earlier User");
    // The time this gives, " 11:59 PM     ", has 14 characters against 13 for " 2:35 PM     ", so
    // a draw that covers only its own length would leave a cell behind.
    before.StoreText(LastCall, "12-31-99 23:59");
    auto rec = MakeUser("John Smith");
    rec.StoreText(LastCall, c.lastCall);
    EditorRig rig({before, rec});
    rig.LoadAsRecordScreen(1);
    editor::DrawRecordScreen(rig.st);
    // Makes sure the older time really is on the screen; without it the blank areas checked below
    // could pass with nothing to cover.
    ASSERT_TRUE(HasText(rig.con.screen(), 12, 22, " 11:59 PM     ", 7));
    // The record number and the buffer have to move together: the draw takes the record line from
    // the number and the last call from the buffer.
    rig.st.CurrentRecord = 2;
    rig.st.userFile.ReadRecord(2, rig.st.record);
    editor::DrawRecordScreen(rig.st);
    const Screen& s = rig.con.screen();
    // Looks at the whole area up to column 42, just before the right-hand labels, so leftovers
    // beyond the new text are caught. The HasText check after it adds the colour.
    EXPECT_EQ(s.Text(12, 22, 42), Pad(c.time, 21));
    EXPECT_TRUE(HasText(s, 12, 22, c.time, 7));
    EXPECT_EQ(s.Text(13, 23, 42), Pad(c.date, 20));
    EXPECT_TRUE(HasText(s, 13, 23, c.date, 7));
  }
}

TEST(RecordScreenValues, LastCallDateShowsItsNulAsABlank) {
  auto rec = MakeUser("John Smith");
  // No blank in the field: all of it is the date, its NUL shown blank.
  std::memcpy(rec.data() + LastCall.offset, "061495\0ABCDEFGH", 15);
  EditorRig rig({rec});
  rig.LoadAsRecordScreen();
  editor::DrawRecordScreen(rig.st);
  // The eight characters behind the NUL are expected as well: the date is the whole 15-byte field
  // here and does not end at the NUL.
  EXPECT_TRUE(HasText(rig.con.screen(), 13, 23, "061495 ABCDEFGH", 7));
}

TEST(RecordScreenValues, ProtocolNameOrNotApplicable) {
  {
    EditorRig rig({MakeUser("John Smith")}, "NOPROTO");
    rig.st.UserProtocolName.Set(1, "Zmodem");  // not shown under the switch
    rig.LoadAsRecordScreen();
    // A border other than 0 is set first, so that the check for 0 at the end shows the draw reset
    // it.
    rig.con.Border(4);
    editor::DrawRecordScreen(rig.st);
    EXPECT_TRUE(HasText(rig.con.screen(), 7, 43, "Current Protocol......: ", 15));
    EXPECT_TRUE(HasText(rig.con.screen(), 7, 67, "N/A", 10));
    EXPECT_TRUE(rig.con.screen().Text(7, 70, 80) == std::string(11, ' '));
    EXPECT_EQ(rig.con.screen().border, 0);
  }
  {
    EditorRig rig({MakeUser("John Smith"), MakeUser("Mary Jones")});
    rig.st.UserProtocolName.Set(1, "Zmodem");
    rig.st.UserProtocolName.Set(2, "Ymodem-G Batch!!");  // the table, not the record, is shown
    rig.LoadAsRecordScreen(2);
    editor::DrawRecordScreen(rig.st);
    // The name has 16 characters and columns 67 to 80 hold 14, so its two exclamation marks are
    // cut and do not wrap to the next row.
    EXPECT_TRUE(HasText(rig.con.screen(), 7, 67, "Ymodem-G Batch", 7));
    EXPECT_EQ(rig.con.screen().Text(7, 67, 80), "Ymodem-G Batch");
  }
}

TEST(RecordScreenLoading, CountsInItsColoursKeepsNamesAsStored) {
  auto shouting = MakeUser("x");
  std::memcpy(shouting.data() + Name.offset, "JOHN DOE                       ", 31);  // no NUL
  EditorRig rig({MakeUser("Alice Ames"), shouting, MakeUser("carol c")});
  rig.st.UserCount = 99;  // the file's length decides
  rig.st.CurrentRecord = 2;
  rig.st.rnd.Seed(4321.5);
  platform::Random same;
  same.Seed(4321.5);

  std::vector<Screen> changes;
  rig.backend.onChanged = [&](const Screen& s) { changes.push_back(s); };
  rig.backend.Type("}");
  editor::RecordScreen(rig.st);

  EXPECT_EQ(rig.st.UserCount, 3);
  EXPECT_TRUE(rig.st.NamesLoaded);
  EXPECT_EQ(rig.st.CurrentRecord, 1);
  ASSERT_GE(rig.st.UserNameTable.size(), 4u);
  EXPECT_EQ(rig.st.UserNameTable[1], "Alice Ames");
  EXPECT_EQ(rig.st.UserNameTable[2], "JOHN DOE                       ");
  EXPECT_EQ(rig.st.UserNameTable[3], "carol c");

  int title = static_cast<int>(shared::RoundHalfEven(same.Next() * 15));
  // The first screen that shows each count, in the colour drawn for it.
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    int colour = static_cast<int>(shared::RoundHalfEven(same.Next() * 31));
    const Screen* shown = nullptr;
    for (const auto& s : changes)
      if (s.Text(14, 44, 46) == shared::ConsoleNumber(i)) {
        shown = &s;
        break;
      }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(HasText(*shown, 13, 23, "Loading User Names into Arrays....", title == 0 ? 7 : title));
    EXPECT_TRUE(HasText(*shown, 14, 30, "Record #.....:", 15));
    EXPECT_TRUE(HasText(*shown, 14, 44, shared::ConsoleNumber(i), colour));
  }
  // Then the screen was cleared and record 1 drawn on it.
  auto waits = KeyWaits(rig.backend);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_TRUE(testsupport::RowBlank(waits[0].screen, 20));
  EXPECT_TRUE(HasText(waits[0].screen, 3, 23, "Alice Ames", 7));
  EXPECT_EQ(waits[0].screen.Text(14, 1, 27), std::string(27, ' '));
}

TEST(RecordScreenLoop, BackFromPrivateMenuShowsRecordAsHeld) {
  EditorRig rig({MakeUser("Alice Ames"), MakeUser("Bob Brown"), MakeUser("Carol Cole")});
  rig.backend.Type("}");
  editor::RecordScreen(rig.st);

  // What the private menu might leave: its own text on row 14, another
  // record made current, and meanwhile a name changed in the file.
  rig.con.Locate(14, 1);
  rig.con.Print("Private Configuration leftovers reaching well past the record line.....", true);
  rig.st.CurrentRecord = 3;
  rig.st.userFile.ReadRecord(1, rig.st.record);
  rig.st.record.StoreText(Name, "Zed Changed");
  rig.st.userFile.WriteRecord(1, rig.st.record);

  rig.backend.Type("}");
  editor::RecordScreen(rig.st);
  auto waits = KeyWaits(rig.backend);
  ASSERT_EQ(waits.size(), 2u);
  const Screen& s = waits[1].screen;
  EXPECT_EQ(rig.st.UserNameTable[1], "Alice Ames");
  EXPECT_TRUE(HasText(s, 3, 23, "Carol Cole", 7));
  EXPECT_EQ(testsupport::Trimmed(s, 14), std::string(27, ' ') + "Record Number 3 of 3");
}

// The prompt reads keys one character at a time: an extended key is its
// NUL, which only brings the prompt back, then its scan code as a key.
TEST(RecordScreenLoop, ExtendedKeyTwoCommandsStrayKeyNoRedraw) {
  EditorRig rig({MakeUser("Alice Ames"), MakeUser("Bob Brown")});
  // Once the first key is handled, record 1 changes in the file: a redraw
  // would read and show it.
  rig.backend.onKey = [&](int n) {
    if (n != 1) return;
    shared::UserRecord rec = MakeUser("Changed Name");
    rig.st.userFile.WriteRecord(1, rec);
  };
  rig.backend.TypeChar('x');
  rig.backend.TypeScan(59);  // F1: NUL, then 59, which is ";", no command either
  rig.backend.TypeScan(81);  // PgDn: NUL, then 81, which is "Q"
  try {
    editor::RecordScreen(rig.st);
    FAIL() << "PgDn at the prompt should quit";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 0);
  }
  auto waits = KeyWaits(rig.backend);
  ASSERT_EQ(waits.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(waits[i].screen.cells, waits[0].screen.cells) << "key " << i;
    EXPECT_TRUE(HasText(waits[i].screen, 3, 23, "Alice Ames", 7));
  }
  for (int r = 1; r <= 25; ++r) EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), r)) << "row " << r;
}

// Ctrl+L is the terminal's form of the key; 255 the DOS keyboard's. What
// stood on the screen besides the record is gone after it.
TEST(RecordScreenLoop, ClearScreenKeyRedrawsTheWholeRecord) {
  for (int key : {12, 255}) {
    SCOPED_TRACE(key);
    EditorRig rig({Ordinary(), Odd()});
    rig.st.UserProtocolName.Set(1, "Zmodem");
    rig.backend.onKey = [&](int n) {
      if (n != 0) return;
      rig.con.Locate(20, 1);
      rig.con.Print("NOISE", false);
    };
    rig.backend.TypeChar(key);
    rig.backend.Type("}");
    editor::RecordScreen(rig.st);
    auto waits = KeyWaits(rig.backend);
    ASSERT_EQ(waits.size(), 2u);
    ExpectScreen(waits[1].screen, Layout(OrdinaryValues(), 1, 2));
  }
}

TEST(RecordScreenLoop, EscAndQuitEndTheProgramOnAClearedScreen) {
  for (int key : {27, int{'q'}, int{'Q'}}) {
    SCOPED_TRACE(key);
    EditorRig rig({MakeUser("Alice Ames")});
    std::string before = rig.board.usersBytes();
    rig.backend.TypeChar(key);
    int status = -1;
    try {
      editor::RecordScreen(rig.st);
    } catch (const platform::ProgramExit& e) {
      status = e.status;
    }
    EXPECT_EQ(status, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_TRUE(testsupport::RowBlank(rig.con.screen(), r)) << "row " << r;
    EXPECT_EQ(rig.board.usersBytes(), before);
  }
}

TEST(RecordScreenLoop, AFailedReadIsItsRunTimeError) {
  EditorRig rig({MakeUser("Alice Ames"), MakeUser("Bob Brown")});
  // The loading pass reads both records in one call and record 1 again;
  // the redraw's read then meets a bad sector.
  platform::faults::Inject(platform::faults::Op::Read, EIO, 2);
  // Stays 0 if nothing is thrown, which the comparison with 57 then reports.
  int number = 0;
  try {
    editor::RecordScreen(rig.st);
  } catch (const platform::RunTimeError& e) {
    number = e.number();
  }
  // Comes before the checks so that the injected fault is gone whatever they find and cannot reach
  // a later test.
  platform::faults::ClearAll();
  EXPECT_EQ(number, 57);
  // The read fails before the first prompt, so the error must leave RecordScreen without any key
  // being awaited.
  EXPECT_EQ(rig.backend.waits().size(), 0u);  // nothing was asked
}

}  // namespace
