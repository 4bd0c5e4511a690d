#pragma once
// A field's value as boardusers writes it: a text decoded to UTF-8, a
// number as its digits, reserved bytes as hex, and the dates read as the
// editor reads them. The fields themselves are shared/user_fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/user_fields.h"

namespace boardusers {

// Appends a text up to its NUL, decoded to UTF-8; a number as its digits;
// reserved bytes as hex.
void AppendValueText(std::string& out, const shared::FieldDescription& f, const shared::UserRecord& rec);
// True when a text field's bytes are what storing its text writes (the
// text, one NUL, blanks to the end): then the text alone gives them back.
bool StoredAsText(const shared::FieldDescription& f, const shared::UserRecord& rec);

// A date as the editor reads one: month, day and two-digit year from
// characters 1-2, 4-5 and 7-8, wherever the separators stand; for the last
// call also the hour and minute after the blank. Nothing when one of them
// is not two digits.
struct DateRead {
  int month = 0, day = 0, year = 0;
  std::optional<int> hour, minute;
};
// Of the field's text up to its NUL.
std::optional<DateRead> ReadDate(const shared::FieldDescription& f, std::string_view text);

}  // namespace boardusers
