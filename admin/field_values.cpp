#include "admin/field_values.h"

#include "admin/text_output.h"

namespace boardusers {

namespace {

std::optional<int> TwoDigits(std::string_view s, size_t at) {
  if (at + 2 > s.size()) return std::nullopt;
  char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

void AppendValueText(std::string& out, const shared::FieldDescription& field, const shared::UserRecord& rec) {
  if (IsNumber(field))
    AppendNumber(out, NumberOf(field, rec));
  else if (field.kind == shared::FieldKind::Reserved)
    AppendHex(out, BytesOf(field, rec));
  else
    AppendUtf8(out, rec.FieldView(TextOf(field)));
}

bool StoredAsText(const shared::FieldDescription& field, const shared::UserRecord& rec) {
  const std::string_view bytes = BytesOf(field, rec);
  const size_t end = bytes.find('\0');
  return end == std::string_view::npos || bytes.find_first_not_of(' ', end + 1) == std::string_view::npos;
}

std::optional<DateRead> ReadDate(const shared::FieldDescription& field, std::string_view text) {
  auto month = TwoDigits(text, 0), day = TwoDigits(text, 3), year = TwoDigits(text, 6);
  if (!month || !day || !year) return std::nullopt;
  DateRead read{*month, *day, *year, std::nullopt, std::nullopt};
  if (field.kind == shared::FieldKind::LastCall) {
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    auto hour = TwoDigits(text, blank + 1), minute = TwoDigits(text, blank + 4);
    if (!hour || !minute || text[blank + 3] != ':') return std::nullopt;
    read.hour = hour;
    read.minute = minute;
  }
  return read;
}

}  // namespace boardusers
