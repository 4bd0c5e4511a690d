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
    ChunkedOutput output(out);
    std::string& buffer = output.buffer;
    const size_t width = columns->size();
    // A table lines its columns up, so it knows every cell before it
    // writes one: they are kept end to end in one text. csv and json go
    // out as they are made.
    std::string cells;
    std::vector<size_t> cellEnds, cellWidths;
    if (format == "table") {
      cells.reserve(static_cast<size_t>(file.Count()) * width * 12);
      cellEnds.reserve(static_cast<size_t>(file.Count()) * width);
      cellWidths.reserve(cellEnds.capacity());
    }
    std::vector<size_t> widths(width);
    for (size_t i = 0; i < width; ++i) widths[i] = (*columns)[i].name.size();
    if (format == "csv") {
      for (size_t i = 0; i < width; ++i) buffer += (i ? "," : "") + std::string((*columns)[i].name);
      buffer += "\r\n";
    }
    if (format == "json") buffer += "[";
    bool firstRow = true;
    std::string cell;
    shared::ForEachBatch(file, file.Count(), [&](int64_t first, auto recs) {
      for (size_t k = 0; k < recs.size(); ++k) {
        int64_t n = first + static_cast<int64_t>(k);
        const auto& rec = recs[k];
        if (!std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return Holds(c, n, rec); }))
          continue;
        if (format == "json") buffer += firstRow ? "\n{" : ",\n{";
        for (size_t i = 0; i < width; ++i) {
          const Column& col = (*columns)[i];
          if (format == "table") {
            size_t from = cells.size();
            AppendCell(cells, col, n, rec);
            cellWidths.push_back(Utf8Width(std::string_view(cells).substr(from)));
            widths[i] = std::max(widths[i], cellWidths.back());
            cellEnds.push_back(cells.size());
          } else if (format == "csv") {
            if (i) buffer += ",";
            cell.clear();
            AppendCell(cell, col, n, rec);
            AppendCsvField(buffer, cell);
          } else {
            if (i) buffer += ",";
            AppendJsonString(buffer, col.name);
            buffer += ":";
            if (IsNumberColumn(col)) {
              AppendCell(buffer, col, n, rec);
            } else {
              cell.clear();
              AppendCell(cell, col, n, rec);
              AppendJsonString(buffer, cell);
            }
          }
        }
        if (format == "csv") buffer += "\r\n";
        if (format == "json") buffer += "}";
        firstRow = false;
        output.Pass();
      }
    });
    if (format == "json") buffer += firstRow ? "]\n" : "\n]\n";
    if (format == "table") {
      // Numbers to the right, texts to the left, two blanks between, no
      // blanks at the end of a line.
      auto row = [&](auto cellAt, auto widthAt) {
        size_t start = buffer.size();
        for (size_t i = 0; i < width; ++i) {
          std::string_view text = cellAt(i);
          size_t pad = widths[i] - widthAt(i);
          if (i) buffer.append(2, ' ');
          if (IsNumberColumn((*columns)[i])) buffer.append(pad, ' ');
          buffer += text;
          if (!IsNumberColumn((*columns)[i])) buffer.append(pad, ' ');
        }
        size_t last = buffer.find_last_not_of(' ');
        buffer.resize(last == std::string::npos || last < start ? start : last + 1);
        buffer += '\n';
        output.Pass();
      };
      row([&](size_t i) { return (*columns)[i].name; }, [&](size_t i) { return (*columns)[i].name.size(); });
      for (size_t r = 0; r < cellEnds.size(); r += width)
        row(
            [&](size_t i) {
              size_t from = r + i == 0 ? 0 : cellEnds[r + i - 1];
              return std::string_view(cells).substr(from, cellEnds[r + i] - from);
            },
            [&](size_t i) { return cellWidths[r + i]; });
    }
    output.Flush();
    out.flush();
    return kExitOk;
  });
}

}  // namespace boardusers
