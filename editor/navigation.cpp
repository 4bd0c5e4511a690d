/*
 * Every command but Quit returns what the screen needs afterwards: a redraw when the record
 * changed or the screen was cleared, or the screen kept when a question chose nothing.
 */
#include "editor/navigation.h"

#include "editor/record_choice.h"

namespace editor {

ScreenAfter NextRecord(EditorState& st) {
  st.CurrentRecord = SteppedRecord(st.CurrentRecord, +1, st.UserCount);
  return ScreenAfter::Redraw;
}

ScreenAfter PreviousRecord(EditorState& st) {
  st.CurrentRecord = SteppedRecord(st.CurrentRecord, -1, st.UserCount);
  return ScreenAfter::Redraw;
}

// A number or a name that chooses no record has been refused: only the
// prompt comes back.
ScreenAfter GoToRecord(EditorState& st) {
  auto record = AskRecordNumber(st.keyboard, st.UserCount);
  if (!record) return ScreenAfter::KeepScreen;
  st.CurrentRecord = *record;
  return ScreenAfter::Redraw;
}

ScreenAfter FindUser(EditorState& st) {
  auto record = AskUserByName(st.keyboard, st.UserNameTable, st.UserCount);
  if (!record) return ScreenAfter::KeepScreen;
  st.CurrentRecord = *record;
  return ScreenAfter::Redraw;
}

// No return value is needed: QuitProgram leaves by throwing.
ScreenAfter Quit(EditorState& st) { QuitProgram(st.con); }

ScreenAfter ClearWholeScreen(EditorState& st) {
  // The redraw has to follow, since this wipes the labels too.
  st.con.Cls();
  return ScreenAfter::Redraw;
}

}  // namespace editor
