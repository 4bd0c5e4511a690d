#pragma once
// The two ways both screens choose another user record: by its number and
// by the user's name. Each asks on row 21 through the editing frame.
#include <cstdint>
#include <optional>

#include "editor/editor_state.h"

namespace editor {

// "Enter Record Number ──> ": the number typed when it names a record;
// nothing when the answer was empty or names no record ("Function Aborted!"
// or "Invalid Record" has been shown).
std::optional<int16_t> AskRecordNumber(EditorState& st);
// "Enter Name to Look For ──> ": the first record whose name in
// UserNameTable equals the name typed, name-cased and trimmed; nothing when
// the answer was empty or no name equals it ("User NOT Found" shown). The
// table is kept up to date by the name editor, so no file is read.
std::optional<int16_t> AskUserByName(EditorState& st);

}  // namespace editor
