#pragma once
// How the record screen shows the values of its fields.
#include <cstdint>
#include <string>

#include "shared/user_record.h"

namespace editor {

std::string PadTo(std::string text, size_t width);
// A stored field shown byte for byte: its NULs as blanks.
std::string Shown(std::string text);
// The number text with one more blank in front when it is negative.
std::string SignedText(int64_t value);
// The number text without its leading blank, in 12 columns (13 when
// negative).
std::string BareText(int64_t value);
// The board knows three editors; a record that names another is taken as
// naming none when it is read, so that what is shown is what a change of
// the record writes back.
void ResetUnknownEditor(shared::UserRecord& rec);
// The time of the last call on the 12-hour clock, and its date; blanks
// when there was none, as wide as either can be.
std::string LastCallTimeShown(const shared::UserRecord& rec);
std::string LastCallDateShown(const shared::UserRecord& rec);

}  // namespace editor
