#pragma once
// The editors of levels, counters and flags that are not line editors (the
// yes/no questions, the menus, the chat question) and the store of a whole
// number typed; the record screen's table names them.
#include <string>

#include "editor/editor_state.h"
#include "editor/record_fields.h"
#include "editor/screen_after.h"
#include "shared/user_record.h"

namespace editor {

ScreenAfter AskYesNo(EditorState& st, const YesNoQuestion& question);
ScreenAfter AskMenu(EditorState& st, const MenuQuestion& menu);
ScreenAfter ChatStatus(EditorState& st);
// A whole number typed, rounded into the field, and the record written.
ScreenAfter StoreWhole(EditorState& st, shared::Int16Field field, const std::string& answer);
ScreenAfter StoreWhole(EditorState& st, shared::Int32Field field, const std::string& answer);

}  // namespace editor
