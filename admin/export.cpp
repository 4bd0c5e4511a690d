#include "admin/export.h"

#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/user_fields.h"

namespace boardusers {

namespace {

constexpr std::string_view kSchema = "boardusers-export 1";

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
  out += "}";
}

void AppendKey(std::string& out, std::string_view name, std::string_view suffix = {}) {
  out += ",\"";
  out += name;
  out += suffix;
  out += "\":";
}

// The columns of the CSV form, in the order each row gives them.
std::string CsvHeader() {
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

void AppendCsvRead(std::string& out, const std::optional<DateRead>& read, bool withTime) {
  auto part = [&](std::optional<int> v) {
    out += ",";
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
  std::string text;
  for (const auto& field : UserFields()) {
    out += ",";
    if (!IsText(field)) {
      AppendValueText(out, field, rec);
      continue;
    }
    text.clear();
    AppendValueText(text, field, rec);
    AppendCsvField(out, text);
    out += ",";
    if (!StoredAsText(field, rec)) AppendHex(out, BytesOf(field, rec));
    if (field.kind != FieldKind::Text) AppendCsvRead(out, ReadDate(field, rec), field.kind == FieldKind::LastCall);
  }
  out += "\r\n";
}

}  // namespace

void AppendJsonUserMembers(std::string& out, int64_t record, const shared::UserRecord& rec) {
  out += "{\"record\":";
  AppendNumber(out, record);
  std::string text;
  for (const auto& field : UserFields()) {
    AppendKey(out, field.name);
    if (!IsText(field)) {
      if (IsNumber(field)) {
        AppendValueText(out, field, rec);
      } else {
        out += "\"";
        AppendValueText(out, field, rec);
        out += "\"";
      }
      continue;
    }
    text.clear();
    AppendValueText(text, field, rec);
    AppendJsonString(out, text);
    if (field.kind != FieldKind::Text) {
      AppendKey(out, field.name, "_read");
      AppendJsonRead(out, ReadDate(field, rec));
    }
    if (!StoredAsText(field, rec)) {
      AppendKey(out, field.name, "_bytes");
      out += "\"";
      AppendHex(out, BytesOf(field, rec));
      out += "\"";
    }
  }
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
    ChunkedOutput output(out);
    std::string& buffer = output.buffer;
    bool json = format == "json";
    if (json) {
      buffer += "{\"schema\":";
      AppendJsonString(buffer, kSchema);
      buffer += ",\"user_file\":";
      AppendJsonString(buffer, board.userFile);
      buffer += ",\"users\":[";
    } else {
      buffer += CsvHeader();
    }
    shared::ForEachBatch(file, whole, [&](int64_t first, auto recs) {
      for (size_t k = 0; k < recs.size(); ++k) {
        int64_t n = first + static_cast<int64_t>(k);
        if (json) {
          buffer += n == 1 ? "\n" : ",\n";
          AppendJsonUserMembers(buffer, n, recs[k]);
          buffer += "}";
        } else {
          AppendCsvUser(buffer, n, recs[k]);
        }
        output.Pass();
      }
    });
    std::string tailBytes;
    if (tail > 0) {
      shared::UserRecord last;
      file.ReadRecord(whole + 1, last);
      tailBytes.assign(reinterpret_cast<const char*>(last.data()), static_cast<size_t>(tail));
    }
    if (json) {
      buffer += "\n],\"trailing_bytes\":\"";
      AppendHex(buffer, tailBytes);
      buffer += "\"}\n";
    }
    output.Flush();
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
