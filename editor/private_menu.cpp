#include "editor/private_menu.h"

#include <algorithm>
#include <span>
#include <string>

#include "editor/area_lists.h"
#include "editor/editing_frame.h"
#include "editor/record_choice.h"
#include "platform/dos_key.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

using shared::ClearLine;

namespace {


// The menu's colours by role.
namespace c {
constexpr int kLabel = 15;
constexpr int kKeyLetter = 10;
constexpr int kName = 9;
constexpr int kCaption = 7;  // "Record", "of"
constexpr int kNumber = 14;
constexpr int kPromptKeys = 7;
}  // namespace c

// An item of the menu's rows: the key between the label's two parts.
struct MenuItem {
  int row;
  int col;
  const char* before;
  const char* key;
  const char* after;
};

// In the order they are drawn.
const MenuItem kMenuItems[] = {
    {16, 5, "<", "P", ">rivate File Areas"},
    {16, 30, "<", "{", "> Previous Menu"},
    {16, 56, "P<", "R", ">ivate Message Areas"},
    {17, 58, "<", "C", ">hange to Record #"},
    {18, 20, "<", "E", "> Toggle Private Access to Conference #"},
    {17, 5, "<", "F", ">ind User"},
    {17, 37, "<", "ESCAPE", "> Quit"},
};

std::string SelectKeys();

// Row 16 whole and row 17 up to column 79, where the menu's items stand.
void BlankItemRows(platform::Console& con) {
  BlankRows(con, 16, 16);
  con.Locate(17, 1);
  con.Print(std::string(79, ' '), false);
}

void BlankListArea(const MenuState& m) {
  if (!m.lists.shown) return;
  BlankRows(m.con, 3, 13);
  m.lists.shown = false;
}

void FrameMenu(platform::Console& con) {
  BlankRows(con, 3, 14);
  BlankItemRows(con);
  con.Locate(25, 1);
  con.ShowCursor(false);
  con.Print(std::string(77, ' '), false);
  ClearLine(con, 19);
}

void DrawMenu(platform::Console& con, const ShownRecord& shown, int16_t userCount) {
  std::string name = shown.record.FieldText(shared::fields::Name) + std::string(31, ' ');
  con.Locate(14, 1);
  con.Color(c::kLabel, 0);
  con.Print("User.......: ", false);
  con.Color(c::kName, 0);
  con.Print(name, true);
  // Printed after the name, so it covers the end of the name's blanks.
  constexpr int kCaptionColumn = 60;
  const std::string record = shared::ConsoleNumber(shown.CurrentRecord);
  const shared::Piece caption[] = {{"Record", c::kCaption}, {record, c::kNumber}, {"of", c::kCaption}};
  con.Locate(14, kCaptionColumn);
  shared::PrintPieces(con, std::span<const shared::Piece>(caption), false);
  int countColumn = kCaptionColumn;
  for (const shared::Piece& piece : caption) countColumn += static_cast<int>(piece.text.size());
  con.Color(c::kNumber, 0);
  // Five-digit numbers would carry the trailing blanks past column 80 and
  // onto the record screen's line on row 15; nothing stands beyond the
  // row's end for them to cover, so they stop there.
  std::string tail = shared::ConsoleNumber(userCount) + "   ";
  tail.resize(std::min(tail.size(), static_cast<size_t>(platform::kCols + 1 - countColumn)));
  con.Print(tail, true);

  for (const MenuItem& item : kMenuItems)
    shared::PrintPieces(con, item.row, item.col,
                        {{item.before, c::kLabel}, {item.key, c::kKeyLetter}, {item.after, c::kLabel}}, true);
  static const std::string keys = SelectKeys();
  shared::PrintPieces(con, 25, 1, {{"Select: [", c::kLabel}, {keys, c::kPromptKeys}, {" ]   ", c::kLabel}},
                      false);
}

// E: which kind of conference to change; M and F open that list's dialog
// at once, Q leaves it, anything else asks again.
void ChangeQuestion(const MenuState& m) {
  platform::Console& con = m.con;
  for (;;) {
    con.ShowCursor(false);
    shared::PrintPieces(con, 21, 10,
                        {{"<", 9},
                         {"M", 15},
                         {">essage Conferences", 9},
                         {" / ", 8},
                         {"<", 15},
                         {"F", 9},
                         {">ile Conferences", 15},
                         {" OR ", 8},
                         {"<", 7},
                         {"Q", 5},
                         {">uit ?", 7}},
                        true);
    con.ShowCursor(false);
    shared::PrintPieces(con, 22, 10, {{"\xC4", 15}, {"\xC4", 10}, {"\xC4", 2}, {"> ", 8}}, true);
    int key = shared::Capital(static_cast<unsigned char>(m.keyboard.ReadKeyByte()));
    BlankNoneWord(con);
    ClearLine(con, 21);
    ClearLine(con, 22);
    if (key == 'M') return MsgAreaList(m.List(), ListStart::ChangeMode);
    if (key == 'F') return FileAreaList(m.List(), ListStart::ChangeMode);
    if (key == 'Q') return;
  }
}

// The menu's own part of a change of record: the list of the old one goes.
void ChangeToRecord(const MenuState& m) {
  if (auto record = AskRecordNumber(m.keyboard, m.userCount)) {
    BlankNoneWord(m.con);
    BlankListArea(m);
    m.shown.CurrentRecord = *record;
  }
}

void FindUser(const MenuState& m) {
  if (auto record = AskUserByName(m.keyboard, m.userNames, m.userCount)) {
    m.shown.CurrentRecord = *record;
    BlankListArea(m);
  }
}

void Step(const MenuState& m, int step) {
  BlankListArea(m);
  m.shown.CurrentRecord = SteppedRecord(m.shown.CurrentRecord, step, m.userCount);
}

void LeaveMenu(const MenuState& m) {
  BlankRows(m.con, 3, 13);
  BlankItemRows(m.con);
}

// The menu's keys, in the order the select line lists them; letters in
// capitals. Where it says so, a key first blanks the word "None" an empty
// list left at (8,38). A key that changes a file is turned away on a board
// that may only be read. After every key but those that leave, the menu is
// drawn again.
struct MenuKey {
  int key;
  const char* listedAs;
  bool blanksNoneWord;
  bool changesFile;
  bool leaves;
  void (*run)(const MenuState& m);
};

void Quit(const MenuState& m) { QuitProgram(m.con); }

const MenuKey kMenuKeys[] = {
    {'[', "[", true, false, false, [](const MenuState& m) { Step(m, -1); }},
    {']', "]", true, false, false, [](const MenuState& m) { Step(m, +1); }},
    {'{', "{", true, false, true, LeaveMenu},
    {'C', "C", false, false, false, ChangeToRecord},
    {'E', "E", false, true, false, ChangeQuestion},
    {'F', "F", false, false, false, FindUser},
    {'P', "P", false, false, false, [](const MenuState& m) { FileAreaList(m.List()); }},
    {'Q', "Q", true, false, false, Quit},
    {'R', "R", true, false, false, [](const MenuState& m) { MsgAreaList(m.List()); }},
    {platform::kEsc, "<ESC>", true, false, false, Quit},
};

std::string SelectKeys() {
  std::string keys;
  for (const MenuKey& k : kMenuKeys) {
    keys += keys.empty() ? " " : ", ";
    keys += k.listedAs;
  }
  return keys;
}

}  // namespace

void PrivateConfigMenu(const MenuState& m) {
  platform::Console& con = m.con;
  // The menu's first opening loads both lists' names; they are kept for
  // the run.
  if (!m.lists.file.names || !m.lists.msg.names) {
    FileAreaList(m.List(), ListStart::LoadOnly);
    MsgAreaList(m.List(), ListStart::LoadOnly);
  }
  // Each entry blanks the menu's area once; after every key the menu is
  // drawn again for the record now current.
  FrameMenu(con);
  for (;;) {
    ReadCurrentRecord(m.userFile, m.shown);
    DrawMenu(con, m.shown, m.userCount);
    int key = shared::Capital(static_cast<unsigned char>(m.keyboard.ReadKeyByte()));
    for (const MenuKey& k : kMenuKeys) {
      if (k.key != key) continue;
      if (k.blanksNoneWord) BlankNoneWord(con);
      if (k.changesFile && RefusedOnReadOnlyBoard(con, m.userFile)) break;
      k.run(m);
      if (k.leaves) return;
      break;
    }
  }
}

}  // namespace editor
