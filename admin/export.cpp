/*
 * Writes the whole records of the user file as JSON or CSV. RunExport puts out the opening, has
 * worker threads format the records into character buffers, writes those in record order, and
 * closes with the bytes of a torn last record, for which CSV has no place. The Put functions here
 * write at a pointer and return the new end without testing for room, so a buffer must first have
 * the size that MostCharactersOfAUser gives. AppendJsonUserMembers offers the JSON form of one
 * user by way of a string.
 */
#include "admin/export.h"

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/record_batches.h"
#include "admin/text_marks.h"
#include "admin/text_output.h"
#include "admin/text_writer.h"
#include "admin/user_fields.h"

namespace boardusers {

namespace {

constexpr std::string_view kSchema = "boardusers-export 1";

// A name as the JSON form writes it, in a block of a fixed size that is
// moved whole: one move of a constant size instead of a copy of its length.
struct JsonKey {
  char text[32] = {};
  size_t size = 0;
  explicit JsonKey(std::string_view key) : size(key.size()) {
    // A longer key would be cut short by copy. The longest form adds 11 characters to a field's
    // name, so names may have up to 21.
    if (key.size() > sizeof text) throw std::logic_error("a field name too long for its key block");
    key.copy(text, sizeof text);
  }
};
// Writes all 32 bytes but moves on by the key's length, so 32 bytes of room are needed and what
// follows overwrites the excess. The key ,"name": advances by 8.
char* PutKey(char* at, const JsonKey& key) {
  std::memcpy(at, key.text, sizeof key.text);
  return at + key.size;
}

// Each field's names, made once: ,"name": and ,"name_read": and ,"name_bytes":"
struct JsonKeys {
  JsonKey value, read, bytes;
};
// Made on first use; the language lets one thread do it while others wait. The list follows the
// order of UserFields(), which PutJsonUserMembers relies on to match by place.
const std::vector<JsonKeys>& KeysOfFields() {
  static const std::vector<JsonKeys> keys = [] {
    std::vector<JsonKeys> all;
    for (const auto& field : UserFields()) {
      std::string name(field.name);
      all.push_back({JsonKey(",\"" + name + "\":"), JsonKey(",\"" + name + "_read\":"),
                     JsonKey(",\"" + name + "_bytes\":\"")});
    }
    return all;
  }();
  return keys;
}

// The most characters one user takes in either form: for each field its
// names, its value with every byte in its longest form, its bytes as hex
// and its date's reading.
size_t MostCharactersOfAUser() {
  // It has to stay an upper bound, the 32-byte moves of PutKey included; whatever is added to a
  // row must be added here. An 8-byte field with a 10-character name counts 30 + 128 + 8 *
  // (kMostPerByte + 4).
  static const size_t most = [] {
    size_t n = 64;
    for (const auto& field : UserFields())
      n += 3 * field.name.size() + 128 + (kMostPerByte + 4) * static_cast<size_t>(field.size);
    return n;
  }();
  return most;
}

char* PutJsonRead(char* at, const std::optional<DateRead>& read) {
  if (!read) return Put(at, "null");
  at = PutNumber(Put(at, "{\"month\":"), read->month);
  at = PutNumber(Put(at, ",\"day\":"), read->day);
  at = PutNumber(Put(at, ",\"year\":"), read->year);
  // The hour's presence stands for the minute's too, so the two have to be set together.
  if (read->hour) {
    at = PutNumber(Put(at, ",\"hour\":"), *read->hour);
    at = PutNumber(Put(at, ",\"minute\":"), *read->minute);
  }
  return Put(at, "}");
}

// Leaves the object open, so that a caller can add members of its own; RunExport just adds the
// closing brace.
char* PutJsonUserMembers(char* at, int64_t record, const shared::UserRecord& rec) {
  const auto& keys = KeysOfFields();
  at = PutNumber(Put(at, "{\"record\":"), record);
  const TextMarks marks(rec);
  size_t i = 0;
  for (const auto& field : UserFields()) {
    // The step to the next key comes before the branches that leave early, or later fields would
    // get the wrong names.
    const JsonKeys& key = keys[i++];
    at = PutKey(at, key.value);
    if (IsNumber(field)) {
      at = PutNumber(at, NumberOf(field, rec));
      continue;
    }
    if (field.kind == FieldKind::Reserved) {
      at = Put(PutHex(Put(at, "\""), BytesOf(field, rec)), "\"");
      continue;
    }
    const shared::TextField text{field.offset, field.size};
    const std::string_view value = marks.View(rec, text);
    at = PutJsonText(at, value);
    if (field.kind != FieldKind::Text) at = PutJsonRead(PutKey(at, key.read), ReadDate(field, value));
    if (!marks.StoredAsText(text)) at = Put(PutHex(PutKey(at, key.bytes), BytesOf(field, rec)), "\"");
  }
  return at;
}

// The columns of the CSV form, in the order each row gives them.
std::string CsvHeader() {
  // The columns must match what PutCsvUser writes, cell for cell. A Date field has five: the text,
  // _bytes, _month, _day and _year; LastCall adds _hour and _minute for seven.
  std::string header = "record";
  for (const auto& field : UserFields()) {
    header += ",";
    header += field.name;
    if (IsText(field)) header += "," + std::string(field.name) + "_bytes";
    if (field.kind == FieldKind::Date || field.kind == FieldKind::LastCall)
      for (const char* part : {"_month", "_day", "_year"}) header += "," + std::string(field.name) + part;
    if (field.kind == FieldKind::LastCall)
      for (const char* part : {"_hour", "_minute"}) header += "," + std::string(field.name) + part;
  }
  return header + "\r\n";
}

// A date that was not read still gets its commas, three or five with the time, so later cells keep
// their columns.
char* PutCsvRead(char* at, const std::optional<DateRead>& read, bool withTime) {
  auto part = [&](std::optional<int> v) {
    *at++ = ',';
    if (v) at = PutNumber(at, *v);
  };
  part(read ? std::optional<int>(read->month) : std::nullopt);
  part(read ? std::optional<int>(read->day) : std::nullopt);
  part(read ? std::optional<int>(read->year) : std::nullopt);
  if (withTime) {
    part(read ? read->hour : std::nullopt);
    part(read ? read->minute : std::nullopt);
  }
  return at;
}

char* PutCsvUser(char* at, int64_t record, const shared::UserRecord& rec) {
  at = PutNumber(at, record);
  const TextMarks marks(rec);
  for (const auto& field : UserFields()) {
    *at++ = ',';
    if (IsNumber(field)) {
      at = PutNumber(at, NumberOf(field, rec));
      continue;
    }
    if (field.kind == FieldKind::Reserved) {
      at = PutHex(at, BytesOf(field, rec));
      continue;
    }
    const shared::TextField text{field.offset, field.size};
    const std::string_view value = marks.View(rec, text);
    at = PutCsvText(at, value);
    *at++ = ',';
    if (!marks.StoredAsText(text)) at = PutHex(at, BytesOf(field, rec));
    if (field.kind != FieldKind::Text) at = PutCsvRead(at, ReadDate(field, value), field.kind == FieldKind::LastCall);
  }
  return Put(at, "\r\n");
}

void Write(std::ostream& out, std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); }

}  // namespace

void AppendJsonUserMembers(std::string& out, int64_t record, const shared::UserRecord& rec) {
  size_t at = out.size();
  // Grown to the bound, written in place and cut back to the end reached. data() is asked for
  // after the growth, which may move the text.
  out.resize(at + MostCharactersOfAUser());
  out.resize(static_cast<size_t>(PutJsonUserMembers(out.data() + at, record, rec) - out.data()));
}

int RunExport(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("export", args, {"--format"}, err);
  if (!options) return kExitRefused;
  if (!options->operands.empty()) {
    ComplainOfUsage(err, "export: takes no " + options->operands[0]);
    return kExitRefused;
  }
  std::string format = options->Last("--format", "json");
  if (!FormatAllowed("export", format, {"csv", "json"}, err)) return kExitRefused;
  return WithUserFile(board, platform::FileAccess::ReadOnly, err, [&](shared::UserFile& file) {
    // Whole records only: the bytes of a torn last record are given as
    // they are, not as a record padded with zeros that the file has not.
    int64_t length = file.Length();
    int64_t whole = length / shared::UserRecord::kSize;
    int64_t tail = length % shared::UserRecord::kSize;
    bool json = format == "json";
    std::string text;
    if (json) {
      text += "{\"schema\":";
      AppendJsonString(text, kSchema);
      text += ",\"user_file\":";
      AppendJsonString(text, board.userFile);
      text += ",\"users\":[";
    } else {
      text += CsvHeader();
    }
    Write(out, text);
    // Formatting costs many times what reading does: the batches are
    // formatted on worker threads and written in record order.
    WriteOnWorkers(
        file, whole, MostCharactersOfAUser() + 4,
        [&](char* at, int64_t n, const shared::UserRecord& rec) {
          // The separator depends on the record number alone and not on what was written before,
          // so batches can be formatted in any order.
          if (json) return Put(PutJsonUserMembers(Put(at, n == 1 ? "\n" : ",\n"), n, rec), "}");
          return PutCsvUser(at, n, rec);
        },
        [&](std::string_view text) { Write(out, text); });
    std::string tailBytes;
    if (tail > 0) {
      shared::UserRecord last;
      file.ReadRecord(whole + 1, last);
      tailBytes.assign(reinterpret_cast<const char*>(last.data()), static_cast<size_t>(tail));
    }
    if (json) {
      // The member is there for a file without a torn record too, as an empty string.
      text = "\n],\"trailing_bytes\":\"";
      AppendHex(text, tailBytes);
      text += "\"}\n";
      Write(out, text);
    }
    out.flush();
    if (tail > 0 && !json) {
      Complain(err, board.userFile, whole + 1,
               "only " + std::to_string(tail) + " of its 256 bytes are in the file; CSV has no place for them, "
               "export --format json keeps them");
      // The rows are out by now; the status tells that the file was not exported whole.
      return kExitBoardFault;
    }
    return kExitOk;
  });
}

}  // namespace boardusers
