#pragma once
#include "editor/editor_state.h"

namespace editor {

// The private configuration menu; returns when "{" is pressed.
void PrivateConfigMenu(EditorState& st);

}  // namespace editor
