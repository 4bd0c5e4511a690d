/*
 * Holds a compile-time table of name, kind, offset and size for the user record, and turns a
 * field's bytes into text, numbers or dates through it. Callers get a field from UserFields or
 * FieldNamed and pass it with a record to the readers, which go by the field's kind and offset
 * alone. The table is constant, so pointers and spans into it stay valid for the whole run.
 */
#include "admin/user_fields.h"

#include <array>
#include <string_view>

#include "admin/text_output.h"

namespace boardusers {

namespace {

namespace f = shared::fields;
using K = FieldKind;

constexpr UserField Text(std::string_view name, K kind, shared::TextField t) { return {name, kind, t.offset, t.size}; }
constexpr UserField Num(std::string_view name, shared::Int16Field t) { return {name, K::Number16, t.offset, 2}; }
constexpr UserField Num(std::string_view name, shared::Int32Field t) { return {name, K::Number32, t.offset, 4}; }

// The names are the record's fields in small letters, for scripts; they are
// part of the export's documented schema and are not renamed.
constexpr std::array kFields = {
    Text("name", K::Text, f::Name),
    Text("password", K::Text, f::Password),
    Text("address", K::Text, f::Address),
    Text("phone_number", K::Text, f::PhoneNumber),
    Text("birth_date", K::Date, f::BirthDate),
    Text("first_call_date", K::Date, f::FirstCallDate),
    Text("last_call", K::LastCall, f::LastCall),
    Text("reserved_124", K::Reserved, f::Reserved124),
    Num("security_level", f::SecurityLevel),
    Num("call_count", f::CallCount),
    Num("time_left_today", f::TimeLeftToday),
    Text("reserved_139", K::Reserved, f::Reserved139),
    Num("protocol", f::Protocol),
    Num("help_level", f::HelpLevel),
    Num("locked_out", f::LockedOut),
    Num("deleted", f::Deleted),
    Text("reserved_151", K::Reserved, f::Reserved151),
    Num("net_status", f::NetStatus),
    Num("upload_count", f::UploadCount),
    Num("download_count", f::DownloadCount),
    Num("kilobytes_uploaded", f::KilobytesUploaded),
    Num("kilobytes_downloaded", f::KilobytesDownloaded),
    Num("message_count", f::MessageCount),
    Num("default_editor", f::DefaultEditor),
    Num("chat_status", f::ChatStatus),
    Text("reserved_189", K::Reserved, f::Reserved189),
};

// The table covers the record byte for byte, in order: an export that
// writes every field writes every byte.
constexpr bool CoversTheRecord() {
  // Each entry must start where the one before it ended, so a gap, an overlap or a swapped pair
  // fails here, and a missing tail fails the size comparison at the end.
  int at = 0;
  for (const auto& field : kFields) {
    if (field.offset != at) return false;
    at += field.size;
  }
  return at == shared::UserRecord::kSize;
}
static_assert(CoversTheRecord());

// The length is checked before the characters are read, so a short text gives nothing. "06/15/26"
// at 3 gives 15; at 7 it gives nothing, as 7 + 2 is past the end.
std::optional<int> TwoDigits(std::string_view s, size_t at) {
  if (at + 2 > s.size()) return std::nullopt;
  char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

std::span<const UserField> UserFields() { return kFields; }

const UserField* FieldNamed(std::string_view name) {
  for (const auto& field : kFields)
    if (field.name == name) return &field;
  return nullptr;
}

std::string FieldNames() {
  std::string names;
  for (const auto& field : kFields) {
    if (!names.empty()) names += ",";
    names += field.name;
  }
  return names;
}

int64_t NumberOf(const UserField& field, const shared::UserRecord& rec) {
  // Any kind but Number16 is read as four bytes, so callers check IsNumber first, as
  // AppendValueText does.
  if (field.kind == K::Number16) return rec.Get(shared::Int16Field{field.offset});
  return rec.Get(shared::Int32Field{field.offset});
}

std::string_view BytesOf(const UserField& field, const shared::UserRecord& rec) {
  // The view points into rec and copies nothing: it must not outlive the record, and it shows
  // later changes to it.
  return {reinterpret_cast<const char*>(rec.data()) + field.offset, static_cast<size_t>(field.size)};
}

void AppendValueText(std::string& out, const UserField& field, const shared::UserRecord& rec) {
  if (IsNumber(field))
    AppendNumber(out, NumberOf(field, rec));
  else if (field.kind == K::Reserved)
    AppendHex(out, BytesOf(field, rec));
  else
    AppendUtf8(out, rec.FieldView({field.offset, field.size}));
}

bool StoredAsText(const UserField& field, const shared::UserRecord& rec) {
  const std::string_view bytes = BytesOf(field, rec);
  const size_t end = bytes.find('\0');
  // A field filled to its last byte has no NUL and passes. With a NUL, only blanks may follow:
  // "AB", NUL, two blanks passes, while "AB", NUL, "x" fails because the text alone would lose the
  // x.
  return end == std::string_view::npos || bytes.find_first_not_of(' ', end + 1) == std::string_view::npos;
}

std::optional<DateRead> ReadDate(const UserField& field, std::string_view text) {
  // Only digits are checked, not ranges, so "99/99/99" is read as month 99, day 99.
  auto month = TwoDigits(text, 0), day = TwoDigits(text, 3), year = TwoDigits(text, 6);
  if (!month || !day || !year) return std::nullopt;
  DateRead read{*month, *day, *year, std::nullopt, std::nullopt};
  if (field.kind == K::LastCall) {
    size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    auto hour = TwoDigits(text, blank + 1), minute = TwoDigits(text, blank + 4);
    // The minute's own length check comes first and proves that the colon's place is inside the
    // text. In "06/15/26 14:30" the blank is at 8, the hour at 9, the colon at 11 and the minute
    // at 12.
    if (!hour || !minute || text[blank + 3] != ':') return std::nullopt;
    read.hour = hour;
    read.minute = minute;
  }
  return read;
}

}  // namespace boardusers
