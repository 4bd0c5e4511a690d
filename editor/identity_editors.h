#pragma once
// What the identity fields' editors do besides their typed answers' checks
// and stores: the rename, the address form, the old password, and the date
// findings shown.
#include <string>

#include "editor/editing_frame.h"
#include "editor/editor_state.h"
#include "editor/screen_after.h"
#include "shared/user_record.h"

namespace editor {

// The index, the name table and the record, in that order; a name that
// differs only in case changes nothing.
ScreenAfter RenameUser(EditorState& st, const std::string& answer);
// "[City], [State (Abbreviation)]" above the address field.
bool ShowAddressForm(EditorState& st);
// With "/BBS", the old password first; false when it was wrong.
bool OldPasswordIfAsked(EditorState& st);
// The month, the day and the age judged against the system date; the date
// stored, or the findings shown.
ScreenAfter StoreBirthDate(EditorState& st, const std::string& answer);
ScreenAfter StoreFirstCallDate(EditorState& st, const std::string& answer);

}  // namespace editor
