#pragma once
// The record screen's commands that choose the record shown, the quit, and
// the clearing of a garbled screen; the record screen's table names them.
#include "editor/editor_state.h"
#include "editor/screen_after.h"

namespace editor {

ScreenAfter NextRecord(EditorState& st);
ScreenAfter PreviousRecord(EditorState& st);
ScreenAfter GoToRecord(EditorState& st);
ScreenAfter FindUser(EditorState& st);
[[noreturn]] ScreenAfter Quit(EditorState& st);
ScreenAfter ClearWholeScreen(EditorState& st);

}  // namespace editor
