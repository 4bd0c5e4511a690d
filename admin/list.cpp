#include "admin/list.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/text_output.h"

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

void AppendCell(std::string& out, const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (c.field)
    AppendValueText(out, *c.field, rec);
  else
    AppendNumber(out, record);
}

std::string Lower(std::string_view s) {
  std::string low(s);
  for (char& ch : low)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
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
  std::string text;
  AppendCell(text, c.column, record, rec);
  if (c.op == CompareOp::Contains) return Lower(text).find(c.value) != std::string::npos;
  return Compare(c.op, text, c.value);
}

namespace {

// The characters a cell shows: a text's code page 437 bytes are one
// character each, reserved bytes two hex digits each.
size_t CellWidth(const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (c.field && c.field->kind == FieldKind::Reserved) return 2 * static_cast<size_t>(c.field->size);
  if (c.field && IsText(*c.field)) return rec.FieldView({c.field->offset, c.field->size}).size();
  char digits[24];
  return static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, NumberIn(c, record, rec)).ptr - digits);
}

struct Listing {
  const shared::UserFile& file;
  const std::vector<Column>& columns;
  const std::vector<Condition>& conditions;

  // visit(record, rec) for each user every condition holds for.
  template <class Visit>
  void ForEachListed(Visit&& visit) const {
    shared::ForEachBatch(file, file.Count(), [&](int64_t first, auto recs) {
      for (size_t k = 0; k < recs.size(); ++k) {
        int64_t n = first + static_cast<int64_t>(k);
        if (std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return Holds(c, n, recs[k]); }))
          visit(n, recs[k]);
      }
    });
  }

  // Numbers to the right, texts to the left, two blanks between, no blanks
  // at the end of a line. The columns' widths come from a first pass over
  // the users, so that no cell is kept: reading the file twice costs less
  // than holding every cell of a large board.
  void Table(ChunkedOutput& output) const {
    std::vector<size_t> widths;
    for (const auto& c : columns) widths.push_back(c.name.size());
    ForEachListed([&](int64_t n, const shared::UserRecord& rec) {
      for (size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], CellWidth(columns[i], n, rec));
    });
    std::string& buffer = output.buffer;
    auto row = [&](auto appendCell, auto widthOf) {
      size_t start = buffer.size();
      for (size_t i = 0; i < columns.size(); ++i) {
        size_t pad = widths[i] - widthOf(i);
        if (i) buffer.append(2, ' ');
        bool right = IsNumberColumn(columns[i]);
        if (right) buffer.append(pad, ' ');
        appendCell(i);
        if (!right) buffer.append(pad, ' ');
      }
      size_t last = buffer.find_last_not_of(' ');
      buffer.resize(last == std::string::npos || last < start ? start : last + 1);
      buffer += '\n';
      output.Pass();
    };
    row([&](size_t i) { buffer += columns[i].name; }, [&](size_t i) { return columns[i].name.size(); });
    ForEachListed([&](int64_t n, const shared::UserRecord& rec) {
      row([&](size_t i) { AppendCell(buffer, columns[i], n, rec); },
          [&](size_t i) { return CellWidth(columns[i], n, rec); });
    });
  }

  void Csv(ChunkedOutput& output) const {
    std::string& buffer = output.buffer;
    for (size_t i = 0; i < columns.size(); ++i) buffer += (i ? "," : "") + std::string(columns[i].name);
    buffer += "\r\n";
    std::string cell;
    ForEachListed([&](int64_t n, const shared::UserRecord& rec) {
      for (size_t i = 0; i < columns.size(); ++i) {
        if (i) buffer += ",";
        cell.clear();
        AppendCell(cell, columns[i], n, rec);
        AppendCsvField(buffer, cell);
      }
      buffer += "\r\n";
      output.Pass();
    });
  }

  void Json(ChunkedOutput& output) const {
    std::string& buffer = output.buffer;
    buffer += "[";
    bool firstRow = true;
    std::string cell;
    ForEachListed([&](int64_t n, const shared::UserRecord& rec) {
      buffer += firstRow ? "\n{" : ",\n{";
      firstRow = false;
      for (size_t i = 0; i < columns.size(); ++i) {
        if (i) buffer += ",";
        AppendJsonString(buffer, columns[i].name);
        buffer += ":";
        if (IsNumberColumn(columns[i])) {
          AppendCell(buffer, columns[i], n, rec);
        } else {
          cell.clear();
          AppendCell(cell, columns[i], n, rec);
          AppendJsonString(buffer, cell);
        }
      }
      buffer += "}";
      output.Pass();
    });
    buffer += firstRow ? "]\n" : "\n]\n";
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
    ChunkedOutput output(out);
    Listing listing{file, *columns, conditions};
    if (format == "table")
      listing.Table(output);
    else if (format == "csv")
      listing.Csv(output);
    else
      listing.Json(output);
    output.Flush();
    out.flush();
    return kExitOk;
  });
}

}  // namespace boardusers
