#include <algorithm>
#include <string>

#include "editor/bkinput.h"
#include "editor/editing_frame.h"
#include "editor/handle_record_command.h"
#include "editor/namecas2.h"
#include "editor/numeric_value.h"
#include "platform/errors.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

namespace {

// A refusal stands on row 21 for a second; the record shown stays.
void Refuse(EditorState& st, const char* message) {
  st.con.Locate(21, 30);
  st.con.Color(9, 0);
  st.con.Print(message, false);
  shared::DELAY(st.con, 1);
  shared::ClearLine(st.con, 21);
  st.KeepScreen = true;
}

void NextRecord(EditorState& st) {
  int next = st.CurrentRecord + 1;
  st.CurrentRecord = static_cast<int16_t>(next > st.UserCount ? 1 : next);
}

void PreviousRecord(EditorState& st) {
  int previous = st.CurrentRecord - 1;
  st.CurrentRecord = static_cast<int16_t>(previous < 1 ? st.UserCount : previous);
}

void GoToRecord(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter Record Number \xC4\xC4> ", 20, 8, 44, 5, kFilterWholeNumber, {21}});
  if (!answer) return;
  double value = NumericValue(*answer);
  if (value == 0 || value > st.UserCount || value < 0) {
    Refuse(st, "Invalid Record");
    return;
  }
  st.CurrentRecord = static_cast<int16_t>(shared::RoundHalfEven(value));
}


// The names were loaded once and are kept up to date by the name editor,
// so the search reads no file.
void FindUser(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter Name to Look For \xC4\xC4> ", 20, 14, 47, 30, kFilterText, {21}});
  if (!answer) return;
  std::string sought = shared::TrimBlanks(NAMECAS2(*answer));
  int last = std::min<int>(st.UserCount, static_cast<int>(st.UserNameTable.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    if (st.UserNameTable[i] == sought) {
      st.CurrentRecord = static_cast<int16_t>(i);
      return;
    }
  }
  Refuse(st, "User NOT Found");
}

// Every change went to the file when it was made: there is nothing to save
// and nothing to ask.
[[noreturn]] void Quit(EditorState& st) {
  st.con.Cls();
  throw platform::ProgramExit{0};
}

}  // namespace

bool RunNavigationCommand(EditorState& st, unsigned char key) {
  switch (key) {
    case ']': NextRecord(st); return true;
    case '[': PreviousRecord(st); return true;
    case 'R': GoToRecord(st); return true;
    case 'Q':
    case 27: Quit(st);
    case 'F': FindUser(st); return true;
    default: return false;
  }
}

}  // namespace editor
