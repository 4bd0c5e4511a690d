#pragma once
#include "editor/area_lists.h"
#include "editor/editor_state.h"

namespace editor {

// The private configuration menu; returns when "{" is pressed.
void PrivateConfigMenu(EditorState& st, ConfLists& lists);

}  // namespace editor
