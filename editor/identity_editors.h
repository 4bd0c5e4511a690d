#pragma once
// The rules of the identity fields that the record screen's table names:
// the name and its rename, the address form, the old password, the phone
// number and the dates, and how their answers are stored.
#include <string>

#include "editor/editing_frame.h"
#include "editor/editor_state.h"
#include "editor/screen_after.h"
#include "shared/user_record.h"

namespace editor {

// Not blank, and not a name that would keep the board from starting when
// the last record takes it.
bool NameAllowed(const Answer& answer);
// The index, the name table and the record, in that order; a name that
// differs only in case changes nothing.
ScreenAfter RenameUser(EditorState& st, const std::string& answer);
// "[City], [State (Abbreviation)]" above the address field.
bool ShowAddressForm(EditorState& st);
// With "/BBS", the old password first; false when it was wrong.
bool OldPasswordIfAsked(EditorState& st);
ScreenAfter StoreNameCased(EditorState& st, shared::TextField field, const std::string& answer);
ScreenAfter StoreTrimmed(EditorState& st, shared::TextField field, const std::string& answer);
bool OnlyDigitsAndDashes(const Answer& answer);
bool PhoneForm(const Answer& answer);
bool DateForm(const Answer& answer);
bool DateLength(const Answer& answer);
bool OnlyDigitsAndSlashes(const Answer& answer);
// The month, the day and the age judged against the system date; the date
// stored, or the findings shown.
ScreenAfter StoreBirthDate(EditorState& st, const std::string& answer);
ScreenAfter StoreFirstCallDate(EditorState& st, const std::string& answer);

}  // namespace editor
