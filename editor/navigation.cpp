#include <algorithm>
#include <string>

#include "editor/bkinput.h"
#include "editor/editing_frame.h"
#include "editor/handle_record_command.h"
#include "editor/numeric_value.h"
#include "editor/record_choice.h"
#include "platform/errors.h"
#include "shared/namecas2.h"
#include "shared/number_format.h"
#include "shared/screen_helpers.h"
#include "shared/text_rules.h"

namespace editor {

namespace {

void NextRecord(EditorState& st) {
  int next = st.CurrentRecord + 1;
  st.CurrentRecord = static_cast<int16_t>(next > st.UserCount ? 1 : next);
}

void PreviousRecord(EditorState& st) {
  int previous = st.CurrentRecord - 1;
  st.CurrentRecord = static_cast<int16_t>(previous < 1 ? st.UserCount : previous);
}

void GoToRecord(EditorState& st) {
  if (auto record = AskRecordNumber(st)) st.CurrentRecord = *record;
}

void FindUser(EditorState& st) {
  if (auto record = AskUserByName(st)) st.CurrentRecord = *record;
}

// Every change went to the file when it was made: there is nothing to save
// and nothing to ask.
[[noreturn]] void Quit(EditorState& st) {
  st.con.Cls();
  throw platform::ProgramExit{0};
}

}  // namespace

std::optional<int16_t> AskRecordNumber(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter Record Number \xC4\xC4> ", 20, 8, 44, 5, kFilterWholeNumber, {21}});
  if (!answer) return std::nullopt;
  double value = NumericValue(*answer);
  if (value == 0 || value > st.UserCount || value < 0) {
    RefuseAt(st, 30, "Invalid Record", 9, false, 1);
    return std::nullopt;
  }
  return static_cast<int16_t>(shared::RoundHalfEven(value));
}

std::optional<int16_t> AskUserByName(EditorState& st) {
  auto answer = EditingFrame(st, {"Enter Name to Look For \xC4\xC4> ", 20, 14, 47, 30, kFilterText, {21}});
  if (!answer) return std::nullopt;
  std::string sought = shared::TrimBlanks(shared::NAMECAS2(*answer));
  int last = std::min<int>(st.UserCount, static_cast<int>(st.UserNameTable.size()) - 1);
  for (int i = 1; i <= last; ++i)
    if (st.UserNameTable[i] == sought) return static_cast<int16_t>(i);
  RefuseAt(st, 30, "User NOT Found", 9, false, 1);
  return std::nullopt;
}

bool RunNavigationCommand(EditorState& st, unsigned char key) {
  switch (key) {
    case ']': NextRecord(st); return true;
    case '[': PreviousRecord(st); return true;
    case 'R': GoToRecord(st); return true;
    case 'Q':
    case platform::kEsc: Quit(st);
    case 'F': FindUser(st); return true;
    default: return false;
  }
}

}  // namespace editor
