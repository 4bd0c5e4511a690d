#pragma once
#include "editor/editor_state.h"

namespace editor {

// The main screen and its command loop; returns when "}" is pressed.
void RecordScreen(EditorState& st);
// Draw the whole record screen for the record in the buffer; the record is
// not changed.
void DrawRecordScreen(EditorState& st);
// Read record CurrentRecord into the buffer as the screen shows it.
void ReadShownRecord(const shared::UserFile& file, ShownRecord& shown);

}  // namespace editor
