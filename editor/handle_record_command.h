#pragma once
#include "editor/editor_state.h"
#include "editor/screen_after.h"

namespace editor {

// Runs the command of one key read at the record screen's prompt and says
// what the screen does next.
ScreenAfter HandleRecordCommand(EditorState& st, unsigned char key);

}  // namespace editor
