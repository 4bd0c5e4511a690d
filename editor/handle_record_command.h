#pragma once
#include <functional>

#include "editor/editor_state.h"

namespace editor {

// Runs the command of one key read at the record screen's prompt.
void HandleRecordCommand(EditorState& st, unsigned char key);

// A field editor, run on the record shown.
using FieldEditor = std::function<void(EditorState&)>;
// The field editors, by their upper-cased key: the level, counter and flag
// editors and the identity editors. Empty when the key names none of them.
FieldEditor LevelEditorFor(unsigned char key);
FieldEditor IdentityEditorFor(unsigned char key);
// Next, previous, go to, find; quit ends the program.
bool RunNavigationCommand(EditorState& st, unsigned char key);

}  // namespace editor
