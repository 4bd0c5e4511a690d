#include "admin/history_words.h"

#include <algorithm>
#include <cstdio>

#include "admin/field_values.h"
#include "admin/text_output.h"
#include "shared/conference_files.h"
#include "shared/little_endian.h"
#include "shared/record_words.h"
#include "shared/text_rules.h"
#include "shared/user_fields.h"
#include "shared/user_record.h"

namespace boardusers {

namespace {

shared::UserRecord RecordOf(const std::string& bytes) {
  shared::UserRecord rec;
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), shared::UserRecord::kSize),
              reinterpret_cast<char*>(rec.data()));
  return rec;
}

// A coded field's value with the record screen's word for it: a keyed
// field's from its description, the protocol's built-in name (the board's
// menu is not read for a change that may be long past). A password shows
// only its length, as on the record screen and in show: history goes to
// logs and tickets.
std::string ValueText(const shared::FieldDescription& field, const shared::UserRecord& rec) {
  if (IsPassword(field)) return MaskedPassword(rec.FieldView(TextOf(field)));
  std::string out;
  AppendValueText(out, field, rec);
  auto value = static_cast<int16_t>(IsNumber(field) ? NumberOf(field, rec) : 0);
  std::string word;
  if (IsKeyed(field)) word = WordOf(field, value);
  else if (field.showWord == shared::ShowWord::OfProtocolMenu) word = shared::BuiltInProtocolName(value);
  word = shared::TrimBlanks(word);
  if (!word.empty()) out += " (" + Utf8FromCp437(word) + ")";
  return out;
}

void RecordLines(const shared::ByteRange& r, bool oneRecord, ChangeWords& words) {
  const shared::UserRecord before = RecordOf(r.before), after = RecordOf(r.after);
  for (const shared::FieldDescription& field : shared::UserFields())
    if (BytesOf(field, before) != BytesOf(field, after))
      words.lines.push_back({std::string(field.name), ValueText(field, before), ValueText(field, after)});
  // An entry of several records (a restore) names none of them.
  if (oneRecord) words.user = Utf8FromCp437(after.FieldText(shared::fields::Name));
}

// An access change in words: "file conference 7 access", the access before
// and after. A file of another name (only a journal made by another
// program could hold one) is named as it stands, its bytes as the first
// two of a record.
void AccessLines(const shared::FileChange& c, ChangeWords& words) {
  const size_t slash = c.name.rfind('\\');
  const std::string file = slash == std::string::npos ? c.name : c.name.substr(slash + 1);
  const std::optional<shared::AccessFileId> id = shared::AccessFileOf(file);
  const std::string what =
      id ? std::string(id->kind == shared::ConfKind::Msg ? "message" : "file") + " conference " +
               std::to_string(id->number)
         : file;
  const size_t at = id ? static_cast<size_t>(shared::LayoutOf(id->kind).accessAt) : 0;
  auto access = [at](const std::string& bytes) {
    return bytes.size() < at + 2 ? 0 : shared::LoadInt16(reinterpret_cast<const uint8_t*>(bytes.data() + at));
  };
  for (const shared::ByteRange& r : c.ranges)
    words.lines.push_back({what + " access", std::to_string(access(r.before)), std::to_string(access(r.after))});
}

}  // namespace

ChangeWords WordsOf(const shared::JournalEntry& entry, const std::function<std::string(int64_t)>& nameNow) {
  ChangeWords words;
  for (const shared::FileChange& c : entry.files) {
    switch (c.which) {
      case shared::BoardFileKind::UserFile:
        if (c.width != 0) {
          // A pass raises counts below 1 to 1; its undo lowers them again.
          const bool raises = !c.ranges.empty() && c.ranges[0].after == std::string("\x01\x00", 2);
          words.lines.push_back({std::string(shared::DescriptionOf(shared::fields::CallCount).name),
                                 raises ? "below 1" : "1", raises ? "1" : "below 1"});
          words.note = std::to_string(c.ranges.size()) + " records";
        } else {
          for (const shared::ByteRange& r : c.ranges)
            if (r.before.size() == static_cast<size_t>(shared::UserRecord::kSize))
              RecordLines(r, c.ranges.size() == 1, words);
        }
        break;
      case shared::BoardFileKind::Index:
        if (entry.kind == shared::ChangeKind::Reindex || words.lines.empty())
          words.lines.push_back({"USERS.IDX", std::to_string(c.lengthBefore / 6) + " entries",
                                 std::to_string(c.lengthAfter / 6) + " entries"});
        else
          words.note = "USERS.IDX in step";
        break;
      case shared::BoardFileKind::Access:
        AccessLines(c, words);
        break;
    }
  }
  if (words.user.empty() && entry.record > 0 && nameNow) words.user = nameNow(entry.record);
  if (entry.undoes != 0)
    words.note = "takes back entry " + std::to_string(entry.undoes) + (words.note.empty() ? "" : "; " + words.note);
  return words;
}

std::string ChangedPlace(const shared::FileChange& change, int64_t offset) {
  if (change.which == shared::BoardFileKind::Index || offset < 0) return change.name;
  if (change.which == shared::BoardFileKind::Access) {
    const int64_t size = change.ranges.empty() ? 1 : static_cast<int64_t>(change.ranges[0].after.size());
    return change.name + " record " + std::to_string(offset / std::max<int64_t>(size, 1) + 1);
  }
  const int64_t record = offset / shared::UserRecord::kSize + 1;
  const int64_t at = offset % shared::UserRecord::kSize;
  for (const shared::FieldDescription& field : shared::UserFields())
    if (at >= field.offset && at < field.offset + field.size)
      return "record " + std::to_string(record) + "'s " + std::string(field.name);
  return "record " + std::to_string(record);
}

namespace {

// Days since 1970-01-01 of a civil date, and back (the proleptic
// Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2);
}

}  // namespace

std::string TimeText(int64_t seconds) {
  int64_t days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t y, m, d;
  CivilFromDays(days, y, m, d);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / 3600),
                static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return buf;
}

std::optional<int64_t> DateStart(const std::string& text) {
  // Digits where the form has them, and a day the month has: 2024-02-31
  // is no date, not the 2nd of March.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[k] < '0' || text[k] > '9') return std::nullopt;
  const int64_t y = std::stoll(text.substr(0, 4)), m = std::stoll(text.substr(5, 2)), d = std::stoll(text.substr(8, 2));
  if (m < 1 || m > 12 || d < 1) return std::nullopt;
  const int64_t days = DaysFromCivil(y, m, d);
  int64_t y2, m2, d2;
  CivilFromDays(days, y2, m2, d2);
  if (y2 != y || m2 != m || d2 != d) return std::nullopt;
  return days * 86400;
}

}  // namespace boardusers
