#include "admin/export.h"

#include <ostream>
#include <vector>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/field_values.h"
#include "admin/text_output.h"
#include "admin/write_users.h"
#include "shared/quoted_text.h"

namespace boardusers {

namespace {

constexpr std::string_view kSchema = "boardusers-export 1";

// Each field's names, made once: ,"name": and ,"name_read": and ,"name_bytes":"
struct JsonKeys {
  std::string value, read, bytes;
};
const std::vector<JsonKeys>& KeysOfFields() {
  static const std::vector<JsonKeys> keys = [] {
    std::vector<JsonKeys> all;
    for (const auto& field : shared::UserFields()) {
      std::string name(field.name);
      all.push_back({",\"" + name + "\":", ",\"" + name + "_read\":", ",\"" + name + "_bytes\":\""});
    }
    return all;
  }();
  return keys;
}

void AppendJsonRead(std::string& out, const std::optional<DateRead>& read) {
  if (!read) {
    out += "null";
    return;
  }
  out += "{\"month\":";
  AppendNumber(out, read->month);
  out += ",\"day\":";
  AppendNumber(out, read->day);
  out += ",\"year\":";
  AppendNumber(out, read->year);
  if (read->hour) {
    out += ",\"hour\":";
    AppendNumber(out, *read->hour);
    out += ",\"minute\":";
    AppendNumber(out, *read->minute);
  }
  out += '}';
}

// The columns of the CSV form, in the order each row gives them.
std::string CsvHeader() {
  std::string header = "record";
  for (const auto& field : shared::UserFields()) {
    header += ",";
    header += field.name;
    if (IsText(field)) header += "," + std::string(field.name) + "_bytes";
    if (field.kind == shared::FieldKind::Date || field.kind == shared::FieldKind::LastCall)
      for (const char* part : {"_month", "_day", "_year"}) header += "," + std::string(field.name) + part;
    if (field.kind == shared::FieldKind::LastCall)
      for (const char* part : {"_hour", "_minute"}) header += "," + std::string(field.name) + part;
  }
  return header + "\r\n";
}

void AppendCsvRead(std::string& out, const std::optional<DateRead>& read, bool withTime) {
  auto part = [&](std::optional<int> v) {
    out += ',';
    if (v) AppendNumber(out, *v);
  };
  part(read ? std::optional<int>(read->month) : std::nullopt);
  part(read ? std::optional<int>(read->day) : std::nullopt);
  part(read ? std::optional<int>(read->year) : std::nullopt);
  if (withTime) {
    part(read ? read->hour : std::nullopt);
    part(read ? read->minute : std::nullopt);
  }
}

void AppendCsvUser(std::string& out, int64_t record, const shared::UserRecord& rec) {
  AppendNumber(out, record);
  for (const auto& field : shared::UserFields()) {
    out += ',';
    if (IsNumber(field)) {
      AppendNumber(out, NumberOf(field, rec));
      continue;
    }
    if (field.kind == shared::FieldKind::Reserved) {
      AppendHex(out, BytesOf(field, rec));
      continue;
    }
    const std::string_view value = rec.FieldView(TextOf(field));
    AppendCsvText(out, value);
    out += ',';
    if (!StoredAsText(field, rec)) AppendHex(out, BytesOf(field, rec));
    if (field.kind != shared::FieldKind::Text)
      AppendCsvRead(out, ReadDate(field, value), field.kind == shared::FieldKind::LastCall);
  }
  out += "\r\n";
}

void Write(std::ostream& out, std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); }

}  // namespace

void AppendJsonUserMembers(std::string& out, int64_t record, const shared::UserRecord& rec) {
  const auto& keys = KeysOfFields();
  out += "{\"record\":";
  AppendNumber(out, record);
  size_t i = 0;
  for (const auto& field : shared::UserFields()) {
    const JsonKeys& key = keys[i++];
    out += key.value;
    if (IsNumber(field)) {
      AppendNumber(out, NumberOf(field, rec));
      continue;
    }
    if (field.kind == shared::FieldKind::Reserved) {
      out += '"';
      AppendHex(out, BytesOf(field, rec));
      out += '"';
      continue;
    }
    const std::string_view value = rec.FieldView(TextOf(field));
    AppendJsonText(out, value);
    if (field.kind != shared::FieldKind::Text) {
      out += key.read;
      AppendJsonRead(out, ReadDate(field, value));
    }
    if (!StoredAsText(field, rec)) {
      out += key.bytes;
      AppendHex(out, BytesOf(field, rec));
      out += '"';
    }
  }
}

int RunExport(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("export", args, {"--format"}, err);
  if (!options) return kExitRefused;
  if (!options->operands.empty()) {
    ComplainOfUsage(err, "export: takes no " + shared::QuotedWhereNeeded(options->operands[0]));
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
    WriteUsers(file, whole, out, [&](std::string& rows, int64_t n, const shared::UserRecord& rec) {
      if (json) {
        rows += n == 1 ? "\n" : ",\n";
        AppendJsonUserMembers(rows, n, rec);
        rows += '}';
      } else {
        AppendCsvUser(rows, n, rec);
      }
    });
    std::string tailBytes;
    if (tail > 0) {
      shared::UserRecord last;
      file.ReadRecord(whole + 1, last);
      tailBytes.assign(reinterpret_cast<const char*>(last.data()), static_cast<size_t>(tail));
    }
    if (json) {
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
      return kExitBoardFault;
    }
    return kExitOk;
  });
}

}  // namespace boardusers
