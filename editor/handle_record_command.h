#pragma once
#include "editor/editor_state.h"

namespace editor {

// Runs the command of one key read at the record screen's prompt.
void HandleRecordCommand(EditorState& st, unsigned char key);

// The field editors, by their upper-cased key: the level, counter and flag
// editors and the identity editors. False when the key names none of them.
bool RunLevelEditor(EditorState& st, unsigned char key);
bool RunIdentityEditor(EditorState& st, unsigned char key);
// Next, previous, go to, find; quit ends the program.
bool RunNavigationCommand(EditorState& st, unsigned char key);

}  // namespace editor
