#pragma once
// What the entries of the record screen's table name: the runners of the
// question and menu kinds, the rules of the identity fields (the name, the
// password, the phone number and the dates), how answers are stored, and
// the commands that choose a record.
#include <string>

#include "editor/editing_frame.h"
#include "editor/record_fields.h"
#include "shared/user_record.h"

namespace editor {

// Level, counter and flag editors.
ScreenAfter AskYesNo(EditorState& st, const YesNoQuestion& question);
ScreenAfter AskMenu(EditorState& st, const MenuQuestion& menu);
ScreenAfter ChatStatus(EditorState& st);
// A whole number typed, rounded into the field, and the record written.
ScreenAfter StoreWhole(EditorState& st, shared::Int16Field field, const std::string& answer);
ScreenAfter StoreWhole(EditorState& st, shared::Int32Field field, const std::string& answer);

// Identity editors.
bool NameAllowed(const Answer& answer);
ScreenAfter RenameUser(EditorState& st, const std::string& answer);
bool ShowAddressForm(EditorState& st);
bool OldPasswordIfAsked(EditorState& st);
ScreenAfter StoreNameCased(EditorState& st, shared::TextField field, const std::string& answer);
ScreenAfter StoreTrimmed(EditorState& st, shared::TextField field, const std::string& answer);
bool OnlyDigitsAndDashes(const Answer& answer);
bool PhoneForm(const Answer& answer);
bool DateForm(const Answer& answer);
bool DateLength(const Answer& answer);
bool OnlyDigitsAndSlashes(const Answer& answer);
ScreenAfter StoreBirthDate(EditorState& st, const std::string& answer);
ScreenAfter StoreFirstCallDate(EditorState& st, const std::string& answer);

// Navigation and the keys that edit nothing.
ScreenAfter NextRecord(EditorState& st);
ScreenAfter PreviousRecord(EditorState& st);
ScreenAfter GoToRecord(EditorState& st);
ScreenAfter FindUser(EditorState& st);
[[noreturn]] ScreenAfter Quit(EditorState& st);
ScreenAfter ClearWholeScreen(EditorState& st);

}  // namespace editor
