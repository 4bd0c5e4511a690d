#pragma once
// The editors of levels and flags that are not line editors (the yes/no
// questions, the menus, the chat question); the record screen's table
// names them.
#include <string>

#include "editor/editor_state.h"
#include "editor/record_fields.h"
#include "editor/screen_after.h"
#include "shared/user_record.h"

namespace editor {

ScreenAfter AskYesNo(EditorState& st, const YesNoQuestion& question);
ScreenAfter AskMenu(EditorState& st, const MenuQuestion& menu);
ScreenAfter ChatStatus(EditorState& st);

}  // namespace editor
