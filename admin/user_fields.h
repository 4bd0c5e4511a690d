#pragma once
// The fields of a user record as boardusers names them on its command line
// and in its output: one table, in the record's order, that list, show and
// export read, so that a field is named and decoded the same way by each.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shared/user_record.h"

namespace boardusers {

enum class FieldKind {
  Text,      // code page 437 text up to its NUL
  Date,      // a text stored MM/DD/YY
  LastCall,  // a text stored "MM/DD/YY HH:MM"
  Number16,
  Number32,
  Reserved,  // bytes no field gives a meaning; shown as hex
};

struct UserField {
  std::string_view name;
  FieldKind kind;
  int offset;
  int size;
};

// Every byte range of the record, in the record's order.
std::span<const UserField> UserFields();
// The field of that name; nullptr when there is none.
const UserField* FieldNamed(std::string_view name);
// The field names, comma-separated, for a message that lists them.
std::string FieldNames();

constexpr bool IsNumber(const UserField& f) { return f.kind == FieldKind::Number16 || f.kind == FieldKind::Number32; }
constexpr bool IsText(const UserField& f) {
  return f.kind == FieldKind::Text || f.kind == FieldKind::Date || f.kind == FieldKind::LastCall;
}

int64_t NumberOf(const UserField& f, const shared::UserRecord& rec);
// Every byte of the field.
std::string_view BytesOf(const UserField& f, const shared::UserRecord& rec);
// Appends a text up to its NUL, decoded to UTF-8; a number as its digits;
// reserved bytes as hex.
void AppendValueText(std::string& out, const UserField& f, const shared::UserRecord& rec);
// True when a text field's bytes are what storing its text writes (the
// text, one NUL, blanks to the end): then the text alone gives them back.
bool StoredAsText(const UserField& f, const shared::UserRecord& rec);

// A date as the editor reads one: month, day and two-digit year from
// characters 1-2, 4-5 and 7-8, wherever the separators stand; for the last
// call also the hour and minute after the blank. Nothing when one of them
// is not two digits.
struct DateRead {
  int month = 0, day = 0, year = 0;
  std::optional<int> hour, minute;
};
// Of the field's text up to its NUL.
std::optional<DateRead> ReadDate(const UserField& f, std::string_view text);

}  // namespace boardusers
