#include "admin/list.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/record_batches.h"
#include "admin/text_output.h"
#include "admin/text_writer.h"

namespace boardusers {

namespace {

constexpr std::string_view kDefaultColumns = "record,name,address,security_level,call_count,last_call";

struct OpName {
  std::string_view text;
  CompareOp op;
};
// Two-character operators first, so that "<=" is not read as "<".
constexpr OpName kOps[] = {
    {"<=", CompareOp::LessOrEqual}, {">=", CompareOp::GreaterOrEqual}, {"!=", CompareOp::NotEqual},
    {"=", CompareOp::Equal},        {"<", CompareOp::Less},            {">", CompareOp::Greater},
    {"~", CompareOp::Contains},
};

std::optional<Column> ColumnNamed(std::string_view name) {
  if (name == "record") return Column{"record", nullptr};
  if (const UserField* field = FieldNamed(name)) return Column{field->name, field};
  return std::nullopt;
}

bool IsNumberColumn(const Column& c) { return !c.field || IsNumber(*c.field); }

int64_t NumberIn(const Column& c, int64_t record, const shared::UserRecord& rec) {
  return c.field ? NumberOf(*c.field, rec) : record;
}

// The most characters a cell of the column writes in any form.
size_t MostOfACell(const Column& c) {
  if (!c.field || IsNumber(*c.field)) return kMostDigits;
  return kMostPerByte * static_cast<size_t>(c.field->size) + kQuotes;
}

// A cell's value as a table or CSV shows it; JSON quotes texts and hex.
char* PutCell(char* at, const Column& c, int64_t record, const shared::UserRecord& rec, bool csv) {
  if (!c.field || IsNumber(*c.field)) return PutNumber(at, NumberIn(c, record, rec));
  if (c.field->kind == FieldKind::Reserved) return PutHex(at, BytesOf(*c.field, rec));
  std::string_view text = rec.FieldView({c.field->offset, c.field->size});
  return csv ? PutCsvText(at, text) : PutUtf8(at, text);
}

void LowerInPlace(char* p, const char* end) {
  for (; p < end; ++p)
    if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

std::string Lower(std::string_view s) {
  std::string low(s);
  LowerInPlace(low.data(), low.data() + low.size());
  return low;
}

template <class T>
bool Compare(CompareOp op, const T& a, const T& b) {
  switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b;
    case CompareOp::Less: return a < b;
    case CompareOp::LessOrEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    case CompareOp::GreaterOrEqual: return a >= b;
    case CompareOp::Contains: break;
  }
  return false;
}

std::string_view TrimmedBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::optional<std::vector<Column>> ParseColumns(std::string_view names, std::ostream& err) {
  std::vector<Column> columns;
  while (true) {
    size_t comma = names.find(',');
    std::string_view name = TrimmedBlanks(names.substr(0, comma));
    auto column = ColumnNamed(name);
    if (!column) {
      ComplainOfUsage(err, "list: no field \"" + std::string(name) + "\" (record," + FieldNames() + ")");
      return std::nullopt;
    }
    columns.push_back(*column);
    if (comma == std::string_view::npos) return columns;
    names.remove_prefix(comma + 1);
  }
}

std::optional<Condition> ParseCondition(std::string_view rule, std::ostream& err) {
  size_t at = rule.find_first_of("=!<>~");
  std::string_view name = TrimmedBlanks(rule.substr(0, at));
  auto column = ColumnNamed(name);
  if (at == std::string_view::npos || !column) {
    ComplainOfUsage(err, "list: --where \"" + std::string(rule) + "\" is not FIELD OP VALUE with a field of record," +
                             FieldNames());
    return std::nullopt;
  }
  const OpName* op = std::find_if(std::begin(kOps), std::end(kOps),
                                  [&](const OpName& o) { return rule.substr(at).starts_with(o.text); });
  if (op == std::end(kOps)) {
    ComplainOfUsage(err, "list: --where \"" + std::string(rule) + "\": the operator is one of = != < <= > >= ~");
    return std::nullopt;
  }
  // Blanks around the operator are for reading; a text's own blanks
  // elsewhere in the value stay.
  std::string_view value = rule.substr(at + op->text.size());
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  Condition c{*column, op->op, std::string(value)};
  if (IsNumberColumn(c.column) && c.op != CompareOp::Contains) {
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), c.number);
    if (ec != std::errc() || end != value.data() + value.size()) {
      ComplainOfUsage(err, "list: --where \"" + std::string(rule) + "\": " + std::string(name) +
                               " is a number, and \"" + std::string(value) + "\" is none");
      return std::nullopt;
    }
  }
  if (c.op == CompareOp::Contains) c.value = Lower(c.value);
  return c;
}

bool Holds(const Condition& c, int64_t record, const shared::UserRecord& rec) {
  if (IsNumberColumn(c.column) && c.op != CompareOp::Contains)
    return Compare(c.op, NumberIn(c.column, record, rec), c.number);
  // The cell as the table shows it, on the stack: a rule is judged for
  // every user (twice for a table), and the strings made for it each time
  // were measured to cost a quarter of the judging.
  char cell[kMostPerByte * shared::UserRecord::kSize + kQuotes];
  char* end = PutCell(cell, c.column, record, rec, false);
  const std::string_view text(cell, static_cast<size_t>(end - cell));
  if (c.op == CompareOp::Contains) {
    LowerInPlace(cell, end);
    return text.find(c.value) != std::string_view::npos;
  }
  return Compare(c.op, text, std::string_view(c.value));
}

namespace {

// The characters a cell shows: a text's code page 437 bytes are one
// character each, reserved bytes two hex digits each.
size_t CellWidth(const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (c.field && c.field->kind == FieldKind::Reserved) return 2 * static_cast<size_t>(c.field->size);
  if (c.field && IsText(*c.field)) return rec.FieldView({c.field->offset, c.field->size}).size();
  char digits[kMostDigits];
  return static_cast<size_t>(PutNumber(digits, NumberIn(c, record, rec)) - digits);
}

// A cell as the table writes it, and the characters it shows.
struct TableCell {
  char* end;
  size_t shown;
};
TableCell PutTableCell(char* at, const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (c.field && IsText(*c.field)) {
    const std::string_view text = rec.FieldView({c.field->offset, c.field->size});
    return {PutUtf8(at, text), text.size()};
  }
  char* end = PutCell(at, c, record, rec, false);
  return {end, static_cast<size_t>(end - at)};
}

char* PutJsonCell(char* at, const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (!c.field || IsNumber(*c.field)) return PutNumber(at, NumberIn(c, record, rec));
  if (c.field->kind == FieldKind::Reserved) return Put(PutHex(Put(at, "\""), BytesOf(*c.field, rec)), "\"");
  return PutJsonFieldText(at, BytesOf(*c.field, rec));
}

struct Listing {
  const shared::UserFile& file;
  const std::vector<Column>& columns;
  const std::vector<Condition>& conditions;
  std::ostream& out;

  bool Lists(int64_t n, const shared::UserRecord& rec) const {
    return std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return Holds(c, n, rec); });
  }
  void Write(std::string_view text) const { out.write(text.data(), static_cast<std::streamsize>(text.size())); }

  // Every user the conditions list, in record order, formatted row by row
  // by putRow(at, n, rec) into room of rowRoom characters a row, the batches
  // on worker threads; take(text) gets each batch's rows.
  template <class PutRow, class Take>
  void Rows(size_t rowRoom, PutRow&& putRow, Take&& take) const {
    WriteOnWorkers(
        file, file.Count(), rowRoom,
        [&](char* at, int64_t n, const shared::UserRecord& rec) { return Lists(n, rec) ? putRow(at, n, rec) : at; },
        take);
  }

  // Numbers to the right, texts to the left, two blanks between, no blanks
  // at the end of a line. The columns' widths must be known before the
  // first row, so the users are read twice, on the same workers: once for
  // the widths and once for the rows. Holding every listed record between
  // the two instead was measured slower: the pages of memory the records
  // take cost more, the first time each is touched, than reading the file
  // again from the cache.
  void Table() const {
    std::vector<size_t> widths;
    for (const auto& c : columns) widths.push_back(c.name.size());
    // Each cell written and then padded to its column's width (a number
    // moved to the right), so that what it shows is found as it is
    // written; the line's blanks at its end dropped.
    auto putRow = [&](char* at, auto putCell) {
      char* start = at;
      for (size_t i = 0; i < columns.size(); ++i) {
        if (i) at = Put(at, "  ");
        const TableCell cell = putCell(at, i);
        const size_t pad = widths[i] - cell.shown;
        if (IsNumberColumn(columns[i])) {
          std::memmove(at + pad, at, static_cast<size_t>(cell.end - at));
          std::memset(at, ' ', pad);
        } else {
          std::memset(cell.end, ' ', pad);
        }
        at = cell.end + pad;
      }
      while (at > start && at[-1] == ' ') --at;
      *at++ = '\n';
      return at;
    };
    auto writeHeader = [&] {
      size_t room = 1;
      for (size_t i = 0; i < columns.size(); ++i) room += 2 + widths[i];
      TextBuffer header;
      header.Done(putRow(header.Room(room), [&](char* at, size_t i) {
        return TableCell{Put(at, columns[i].name), columns[i].name.size()};
      }));
      Write(header.view());
    };
    // The room of a row whatever the widths turn out to be: a cell is at
    // the widest its longest form.
    size_t rowRoom = 1;
    for (const auto& c : columns) rowRoom += 2 + c.name.size() + 2 * MostOfACell(c);
    const size_t batchRoom = static_cast<size_t>(kWorkBatch) * rowRoom;

    struct Part {
      std::vector<size_t> widths;
      TextBuffer rows;
    };
    constexpr int kWidths = 0;
    PassesOnWorkers<Part>(
        file, file.Count(), 2,
        [&](Part& part) {
          part.widths.reserve(columns.size());
          part.rows.Room(batchRoom);
        },
        [&](int pass, RecordBatch<Part>& batch) {
          Part& part = batch.out;
          part.widths.assign(columns.size(), 0);
          part.rows.clear();
          char* at = part.rows.Room(batchRoom);
          for (size_t k = 0; k < batch.recs.size(); ++k) {
            const int64_t n = batch.first + static_cast<int64_t>(k);
            const shared::UserRecord& rec = batch.recs[k];
            if (!Lists(n, rec)) continue;
            if (pass == kWidths) {
              for (size_t i = 0; i < columns.size(); ++i)
                part.widths[i] = std::max(part.widths[i], CellWidth(columns[i], n, rec));
            } else {
              at = putRow(at, [&](char* to, size_t i) { return PutTableCell(to, columns[i], n, rec); });
            }
          }
          part.rows.Done(at);
        },
        [&](int pass, const RecordBatch<Part>& batch) {
          if (pass == kWidths) {
            for (size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], batch.out.widths[i]);
            // The last batch of the widths: the header goes before the rows.
            if (batch.first + static_cast<int64_t>(batch.recs.size()) > file.Count()) writeHeader();
          } else {
            Write(batch.out.rows.view());
          }
        });
    if (file.Count() == 0) writeHeader();
  }

  void Csv() const {
    std::string header;
    for (size_t i = 0; i < columns.size(); ++i) header += (i ? "," : "") + std::string(columns[i].name);
    Write(header + "\r\n");
    size_t rowRoom = 2;
    for (const auto& c : columns) rowRoom += 1 + MostOfACell(c);
    Rows(
        rowRoom,
        [&](char* at, int64_t n, const shared::UserRecord& rec) {
          for (size_t i = 0; i < columns.size(); ++i) {
            if (i) *at++ = ',';
            at = PutCell(at, columns[i], n, rec, true);
          }
          return Put(at, "\r\n");
        },
        [&](std::string_view text) { Write(text); });
  }

  // Each row begins ",\n{" wherever its batch stands; the first row of
  // all loses its comma.
  void Json() const {
    std::vector<std::string> keys;
    size_t rowRoom = 8;
    for (size_t i = 0; i < columns.size(); ++i) {
      std::string key = i ? "," : "";
      AppendJsonString(key, columns[i].name);
      keys.push_back(key + ":");
      rowRoom += keys.back().size() + MostOfACell(columns[i]);
    }
    Write("[");
    bool none = true;
    Rows(
        rowRoom,
        [&](char* at, int64_t n, const shared::UserRecord& rec) {
          at = Put(at, ",\n{");
          for (size_t i = 0; i < columns.size(); ++i) at = PutJsonCell(Put(at, keys[i]), columns[i], n, rec);
          return Put(at, "}");
        },
        [&](std::string_view text) {
          if (none && !text.empty()) {
            text.remove_prefix(1);
            none = false;
          }
          Write(text);
        });
    Write(none ? "]\n" : "\n]\n");
  }
};

}  // namespace

int RunList(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("list", args, {"--format", "--where", "--fields"}, err);
  if (!options) return kExitRefused;
  if (!options->operands.empty()) {
    ComplainOfUsage(err, "list: takes no " + options->operands[0]);
    return kExitRefused;
  }
  std::string format = options->Last("--format", "table");
  if (!FormatAllowed("list", format, {"table", "csv", "json"}, err)) return kExitRefused;
  auto columns = ParseColumns(options->Last("--fields", kDefaultColumns), err);
  if (!columns) return kExitRefused;
  std::vector<Condition> conditions;
  if (auto it = options->values.find("--where"); it != options->values.end()) {
    for (const auto& rule : it->second) {
      auto c = ParseCondition(rule, err);
      if (!c) return kExitRefused;
      conditions.push_back(std::move(*c));
    }
  }
  return WithUserFile(board, platform::FileAccess::ReadOnly, err, [&](shared::UserFile& file) {
    WarnOfTornLastRecord(file, board.userFile, err);
    Listing listing{file, *columns, conditions, out};
    if (format == "table")
      listing.Table();
    else if (format == "csv")
      listing.Csv();
    else
      listing.Json();
    out.flush();
    return kExitOk;
  });
}

}  // namespace boardusers
