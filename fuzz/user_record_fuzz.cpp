// Single user records: a text stored into a field reads back as the
// board's rule gives it and leaves every other byte alone; the record
// screen drawn for any record stays on rows 1 to 19 without scrolling,
// changes nothing of the record but an editor value the board does not
// know, and covers all that the record drawn before it left.
#include <cstdint>
#include <string>

#include "editor/editor_state.h"
#include "editor/record_screen.h"
#include "platform/scripted_backend.h"
#include "shared/user_record.h"
#include "support/board.h"
#include "support/checks.h"

using namespace fuzzsupport;
namespace f = shared::fields;

namespace {

// Bytes past the 256th are ignored, and a shorter part leaves the rest of the record as its
// constructor made it, so fuzz input of any length gives a record.
shared::UserRecord RecordOf(const std::string& bytes) {
  shared::UserRecord rec;
  for (size_t i = 0; i < 256 && i < bytes.size(); ++i) rec.data()[i] = static_cast<uint8_t>(bytes[i]);
  return rec;
}

// choice modulo 7 picks the field, so 6 tests LastCall and 129 tests PhoneNumber. The text goes
// into a copy, which keeps rec as the measure for the bytes outside the field.
void CheckStoreText(const shared::UserRecord& rec, uint8_t choice, const std::string& text) {
  const shared::TextField kFields[] = {f::Name, f::Password, f::Address, f::PhoneNumber,
                                       f::BirthDate, f::FirstCallDate, f::LastCall};
  shared::TextField field = kFields[choice % 7];
  shared::UserRecord stored = rec;
  stored.StoreText(field, text);
  for (int i = 0; i < 256; ++i)
    if (i < field.offset || i >= field.offset + field.size)
      Require(stored.data()[i] == rec.data()[i], "StoreText changed a byte outside its field");
  // Two cuts give the expected text: first at the field's size, then at the first NUL. "ab", NUL,
  // "cd" must read back as "ab"; without a NUL, find gives npos and the whole cut stays.
  std::string cut = text.substr(0, static_cast<size_t>(field.size));
  Require(stored.FieldText(field) == cut.substr(0, cut.find('\0')), "a stored text does not read back");
  // A text that fills its field leaves no room for a NUL, so this layout holds only for shorter
  // ones. "Al" in the 31-byte name needs a NUL at index 2 and blanks from 3 to 30.
  if (text.size() < static_cast<size_t>(field.size)) {
    std::string raw = stored.RawText(field);
    Require(raw[text.size()] == '\0', "a stored text lacks its NUL");
    for (size_t i = text.size() + 1; i < raw.size(); ++i) Require(raw[i] == ' ', "a stored text is not padded with blanks");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto bytes = [](const shared::UserRecord& r) { return std::string(reinterpret_cast<const char*>(r.data()), 256); };
  shared::UserRecord longOne = SampleUser(std::string(30, 'W'), 'Z');
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  longOne.Set(f::MessageCount, -2147483647 - 1);
  longOne.Set(f::UploadCount, 2147483647);
  longOne.StoreText(f::LastCall, "12-31-99 00:59");
  longOne.Set(f::DefaultEditor, 1);
  shared::UserRecord shortOne = SampleUser("Al", 'Q');
  shortOne.StoreText(f::LastCall, "");
  shortOne.Set(f::HelpLevel, 9);
  // Outside 0 to 2, so this seed reaches the one change of a record that draw below allows.
  shortOne.Set(f::DefaultEditor, -4);
  // Each seed has the four parts in the order the test splits them: two records, the flag byte,
  // the text.
  WriteSeedsIfAsked({JoinParts({bytes(longOne), bytes(shortOne), "\x01", "Some Name"}),
                     JoinParts({bytes(shortOne), bytes(longOne), "\x06", std::string(20, 'x')}),
                     JoinParts({std::string(256, '\xff'), std::string(256, '\0'), "\x02", ""})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = SplitParts(data, size, 4);
  shared::UserRecord first = RecordOf(parts[0]);
  shared::UserRecord second = RecordOf(parts[1]);
  // One byte serves twice: modulo 7 it picks the text field, and its top bit sets NOPROTO. 0x81
  // does both, with PhoneNumber as the field.
  uint8_t flags = parts[2].empty() ? 0 : static_cast<uint8_t>(parts[2][0]);
  CheckStoreText(first, flags, parts[3]);

  platform::ScriptedBackend backend;
  platform::Console con(backend);
  editor::EditorState st(con);
  st.CommandLine = (flags & 0x80) ? "NOPROTO" : "";
  st.UserCount = 2;
  st.CurrentRecord = 2;
  st.UserProtocolName = {"", "Zmodem", parts[3]};

  auto draw = [&](const shared::UserRecord& rec) {
    // The screen works on its own copy, so rec still holds the bytes from before the drawing.
    st.record = rec;
    DrawRecordScreen(st);
    RequireScreenInBounds(con.screen());
    for (int i = 0; i < 256; ++i) {
      if (st.record.data()[i] == rec.data()[i]) continue;
      int16_t editor = rec.Get(f::DefaultEditor);
      // Either byte of the editor value may differ, but only if the value was below 0 or above 2
      // and is now 0, as when -4 becomes 0.
      Require(i >= f::DefaultEditor.offset && i < f::DefaultEditor.offset + 2 && (editor < 0 || editor > 2) &&
                  st.record.Get(f::DefaultEditor) == 0,
              "drawing a record changed it");
    }
  };
  con.Cls();
  draw(first);
  draw(second);
  // This must be a copy: screen() returns a reference to the live screen, which the next Cls would
  // blank under it.
  platform::Screen over = con.screen();
  con.Cls();
  draw(second);
  const platform::Screen& fresh = con.screen();

  // The title belongs on row 1, so a scroll by even one row would have moved it away.
  Require(fresh.Text(1, 24, 49) == "Dunvik User File Editor - ", "the record screen scrolled");
  for (int row = 20; row <= 25; ++row)
    Require(fresh.Text(row).find_first_not_of(' ') == std::string::npos, "the record screen drew below row 19");
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const platform::Cell& a = over.at(row, col);
      const platform::Cell& b = fresh.at(row, col);
      // Foreground colours are not compared, since a blank shows none; a leftover character or
      // background is what fails here.
      Require(a.ch == b.ch && a.bg == b.bg, "a value of the record drawn before stays on the screen");
    }
  return 0;
}
