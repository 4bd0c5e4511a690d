#pragma once
// The ways both screens choose another user record: the next or previous
// one, by its number and by the user's name; and the quit both offer.
#include <cstdint>
#include <optional>

#include "editor/keyboard.h"
#include "editor/text_table.h"
#include "platform/console.h"

namespace editor {

// The record step records on from current, wrapping from the last to 1 and
// from 1 to the last.
int16_t SteppedRecord(int16_t current, int step, int16_t count);
// "Enter Record Number ──> ": the number typed when it names a record;
// nothing when the answer was empty or names no record ("Function Aborted!"
// or "Invalid Record" has been shown).
std::optional<int16_t> AskRecordNumber(Keyboard& keyboard, int16_t userCount);
// "Enter Name to Look For ──> ": the first record whose name in names
// (UserNameTable) equals the name typed, name-cased and trimmed; nothing when
// the answer was empty or no name equals it ("User NOT Found" shown). The
// table is kept up to date by the name editor, so no file is read.
std::optional<int16_t> AskUserByName(Keyboard& keyboard, const TextTable& names, int16_t userCount);
// The screen cleared and the program ended: every change went to the file
// when it was made.
[[noreturn]] void QuitProgram(platform::Console& con);

}  // namespace editor
