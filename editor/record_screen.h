#pragma once
#include "editor/editor_state.h"

namespace editor {

// The main screen and its command loop; returns when "}" is pressed.
void RecordScreen(EditorState& st);
// Draw the whole record screen for the record in the buffer.
void DrawRecordScreen(EditorState& st);

}  // namespace editor
