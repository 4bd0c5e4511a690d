/*
 * Runs the menu for a user's private access: each turn of its loop frames the screen if needed,
 * reads the current record from the file, draws it and acts on one key. The helpers work together
 * through flags in EditorState. MenuFramed tells the loop whether the fixed rows still have to be
 * blanked, ListShown whether rows 3 to 13 hold a list that must go with the record it belongs to,
 * and ChangeMode that a list is opened from the change question. The keys only change that state;
 * the next turn does the reading and drawing.
 */
#include "editor/private_menu.h"

#include <algorithm>
#include <string>

#include "editor/area_lists.h"
#include "editor/editing_frame.h"
#include "editor/record_choice.h"
#include "platform/errors.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

using shared::ClearLine;

namespace {

constexpr int kEsc = 27;

void MenuItem(platform::Console& con, int row, int col, const char* before, const char* key, const char* after) {
  shared::PrintPieces(con, row, col, {{before, 15}, {key, 10}, {after, 15}}, true);
}

// Row 16 whole and row 17 up to column 79, where the menu's items stand.
void BlankItemRows(platform::Console& con) {
  BlankRows(con, 16, 16);
  con.Locate(17, 1);
  con.Print(std::string(79, ' '), false);
}

// Costs nothing when no list stands there. The flag is dropped together with the rows, so a second
// change of record does not blank them again.
void BlankListArea(EditorState& st) {
  if (!st.ListShown) return;
  BlankRows(st.con, 3, 13);
  st.ListShown = false;
}

// Done once per visit, not once per key: the loop calls it only while MenuFramed is false, and it
// sets the flag itself.
void FrameMenu(EditorState& st) {
  platform::Console& con = st.con;
  BlankRows(con, 3, 14);
  BlankItemRows(con);
  con.Locate(25, 1);
  con.ShowCursor(false);
  con.Print(std::string(77, ' '), false);
  ClearLine(con, 19);
  st.MenuFramed = true;
}

void DrawMenu(EditorState& st) {
  platform::Console& con = st.con;
  // The 31 blanks wipe what a longer name of the record shown before would leave on the row.
  std::string name = st.record.FieldText(shared::fields::Name) + std::string(31, ' ');
  con.Locate(14, 1);
  con.Color(15, 0);
  con.Print("User.......: ", false);
  con.Color(9, 0);
  con.Print(name, true);
  // Printed after the name, so it covers the end of the name's blanks.
  con.Locate(14, 60);
  con.Color(7, 0);
  con.Print("Record", false);
  con.Color(14, 0);
  con.Print(shared::ConsoleNumber(st.CurrentRecord), false);
  con.Color(7, 0);
  con.Print("of", false);
  con.Color(14, 0);
  // Five-digit numbers would carry the trailing blanks past column 80 and
  // onto the record screen's line on row 15; nothing stands beyond the
  // row's end for them to cover, so they stop there.
  std::string tail = shared::ConsoleNumber(st.UserCount) + "   ";
  // The room left counts the cursor's own column: at column 76 of 80 it is 81 - 76 = 5 characters.
  // The smaller size is taken, so a short tail is never lengthened.
  tail.resize(std::min<size_t>(tail.size(), static_cast<size_t>(platform::kCols + 1 - con.CursorColumn())));
  con.Print(tail, true);

  MenuItem(con, 16, 5, "<", "P", ">rivate File Areas");
  MenuItem(con, 16, 30, "<", "{", "> Previous Menu");
  MenuItem(con, 16, 56, "P<", "R", ">ivate Message Areas");
  MenuItem(con, 17, 58, "<", "C", ">hange to Record #");
  MenuItem(con, 18, 20, "<", "E", "> Toggle Private Access to Conference #");
  MenuItem(con, 17, 5, "<", "F", ">ind User");
  MenuItem(con, 17, 37, "<", "ESCAPE", "> Quit");
  shared::PrintPieces(con, 25, 1,
                      {{"Select: [", 15}, {" [, ], {, C, E, F, P, Q, R, <ESC>", 7}, {" ]   ", 15}}, false);
}

// E: which kind of conference to change; M and F open that list's dialog
// at once, Q leaves it, anything else asks again.
void ChangeQuestion(EditorState& st) {
  platform::Console& con = st.con;
  // M and F return with the mode still set, so the list they open runs in it; Q is the one way out
  // that clears it here.
  st.ChangeMode = true;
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
    int key = shared::Capital(static_cast<unsigned char>(con.ReadChar()));
    // The rows go before the key is judged: a list then opens without the question on the screen,
    // and a wrong key has it drawn anew.
    BlankNoneWord(con);
    ClearLine(con, 21);
    ClearLine(con, 22);
    if (key == 'M') {
      MsgAreaList(st);
      return;
    }
    if (key == 'F') {
      FileAreaList(st);
      return;
    }
    if (key == 'Q') {
      st.ChangeMode = false;
      return;
    }
  }
}

// The menu's own part of a change of record: the list of the old one goes.
void ChangeToRecord(EditorState& st) {
  // A refused or empty answer leaves both the record and its list as they are.
  if (auto record = AskRecordNumber(st)) {
    BlankNoneWord(st.con);
    BlankListArea(st);
    st.CurrentRecord = *record;
  }
}

// Navigation.h declares a function with this name and parameter in namespace editor. Including
// that header here would make the call in the menu loop ambiguous.
void FindUser(EditorState& st) {
  if (auto record = AskUserByName(st)) {
    st.CurrentRecord = *record;
    BlankListArea(st);
  }
}

}  // namespace

void PrivateConfigMenu(EditorState& st) {
  platform::Console& con = st.con;
  // Both lists run once before the menu first shows. LoadOnly is set before each call, so the
  // second does not depend on what the first left in it.
  if (!st.ConfNamesPrepared) {
    st.LoadOnly = true;
    FileAreaList(st);
    st.LoadOnly = true;
    MsgAreaList(st);
    st.ConfNamesPrepared = true;
  }
  st.MenuFramed = false;

  for (;;) {
    if (!st.MenuFramed) FrameMenu(st);
    // Read on every turn, so the menu shows the new record after a move and the file's present
    // contents after a list has returned.
    st.userFile.ReadRecord(st.CurrentRecord, st.record);
    DrawMenu(st);

    int key = shared::Capital(static_cast<unsigned char>(con.ReadChar()));
    switch (key) {
      case 'P':
        FileAreaList(st);
        break;
      case 'R':
        BlankNoneWord(con);
        MsgAreaList(st);
        break;
      case 'E':
        if (!RefusedOnReadOnlyBoard(st)) ChangeQuestion(st);
        break;
      case ']':
        BlankNoneWord(con);
        BlankListArea(st);
        // The sum is an int, so stepping on from 32,767 gives 32,768 and wraps to 1 instead of
        // overflowing.
        st.CurrentRecord = static_cast<int16_t>(st.CurrentRecord + 1 > st.UserCount ? 1 : st.CurrentRecord + 1);
        break;
      case '[':
        BlankNoneWord(con);
        BlankListArea(st);
        st.CurrentRecord = static_cast<int16_t>(st.CurrentRecord - 1 < 1 ? st.UserCount : st.CurrentRecord - 1);
        break;
      case 'C':
        ChangeToRecord(st);
        break;
      case 'F':
        FindUser(st);
        break;
      case 'Q':
      case kEsc:
        BlankNoneWord(con);
        con.Cls();
        // The exception passes over the caller as well, whereas "{" returns to it.
        throw platform::ProgramExit{0};
      case '{':
        BlankNoneWord(con);
        BlankRows(con, 3, 13);
        BlankItemRows(con);
        return;
      default:
        break;
    }
  }
}

}  // namespace editor
