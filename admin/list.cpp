/*
 * Carries out the list command. RunList turns the options into columns and conditions, then has a
 * Listing write the matching users as a table, CSV or JSON. Each user is judged by Holds, which
 * compares numbers as numbers and texts as the UTF-8 that AppendCell makes, so a rule sees what a
 * table cell shows. The string cell in Listing is scratch room that judging and measuring both
 * overwrite, so nothing in it lasts from one call to the next.
 */
#include "admin/list.h"

#include <algorithm>
#include <charconv>
#include <ostream>
#include <span>

#include "admin/board.h"
#include "admin/command_line.h"
#include "admin/commands.h"
#include "admin/messages.h"
#include "admin/text_output.h"
#include "admin/write_users.h"
#include "shared/quoted_text.h"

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

// The column takes its name from the field description and not from the argument, so it does not
// point into the caller's text, which may be gone before the column is used.
std::optional<Column> ColumnNamed(std::string_view name) {
  if (name == "record") return Column{"record", nullptr};
  if (const shared::FieldDescription* field = shared::FieldNamed(name)) return Column{field->name, field};
  return std::nullopt;
}

bool IsNumberColumn(const Column& c) { return !c.field || IsNumber(*c.field); }

int64_t NumberIn(const Column& c, int64_t record, const shared::UserRecord& rec) {
  return c.field ? NumberOf(*c.field, rec) : record;
}

// A cell's value as a table or CSV shows it; JSON quotes texts and hex.
void AppendCell(std::string& out, const Column& c, int64_t record, const shared::UserRecord& rec, bool csv) {
  if (!c.field || IsNumber(*c.field)) return AppendNumber(out, NumberIn(c, record, rec));
  if (c.field->kind == shared::FieldKind::Reserved) return AppendHex(out, BytesOf(*c.field, rec));
  std::string_view text = rec.FieldView(TextOf(*c.field));
  return csv ? AppendCsvText(out, text) : AppendUtf8(out, text);
}

// Only the ASCII letters change. The bytes of a longer UTF-8 character all lie above 'Z', so it
// stays whole, and accented capitals keep their case.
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
    // Holds answers Contains itself with a search, so this case is here only to complete the
    // switch.
    case CompareOp::Contains: break;
  }
  return false;
}

std::string_view TrimmedBlanks(std::string_view s) {
  // For " name " b is 1 and the last non-blank is at 4, which gives a length of 4. A text of
  // blanks alone has neither, hence the early return.
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::optional<std::vector<Column>> ParseColumns(std::string_view names, std::ostream& err) {
  std::vector<Column> columns;
  while (true) {
    // Without another comma this is npos: substr then takes all that is left, and the same npos
    // ends the loop once that name is added. "record, name" gives record and then name, its blank
    // trimmed. Order and repeated names are kept as given.
    size_t comma = names.find(',');
    std::string_view name = TrimmedBlanks(names.substr(0, comma));
    auto column = ColumnNamed(name);
    if (!column) {
      ComplainOfUsage(err, "list: no field " + shared::Quoted(name) + " (record," + shared::FieldNames() + ")");
      return std::nullopt;
    }
    columns.push_back(*column);
    if (comma == std::string_view::npos) return columns;
    names.remove_prefix(comma + 1);
  }
}

std::optional<Condition> ParseCondition(std::string_view rule, std::ostream& err) {
  // The first operator character ends the field name, so later ones belong to the value:
  // "name=a=b" looks for "a=b". With none found, substr takes the whole rule as the name, and the
  // test below refuses it.
  size_t at = rule.find_first_of("=!<>~");
  std::string_view name = TrimmedBlanks(rule.substr(0, at));
  auto column = ColumnNamed(name);
  if (at == std::string_view::npos || !column) {
    ComplainOfUsage(err, "list: --where " + shared::Quoted(rule) + " is not FIELD OP VALUE with a field of record," +
                             shared::FieldNames());
    return std::nullopt;
  }
  // The operator must start exactly at the character found. A "!" without "=" after it therefore
  // matches no entry and gets the message about operators.
  const OpName* op = std::find_if(std::begin(kOps), std::end(kOps),
                                  [&](const OpName& o) { return rule.substr(at).starts_with(o.text); });
  if (op == std::end(kOps)) {
    ComplainOfUsage(err, "list: --where " + shared::Quoted(rule) + ": the operator is one of = != < <= > >= ~");
    return std::nullopt;
  }
  // Blanks around the operator are for reading; a text's own blanks
  // elsewhere in the value stay.
  std::string_view value = rule.substr(at + op->text.size());
  // For an empty or all-blank value the search gives npos. The min turns that into the value's
  // length, since remove_prefix must not be asked for more than there is.
  value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
  Condition c{*column, op->op, std::string(value)};
  if (IsNumberColumn(c.column) && c.op != CompareOp::Contains) {
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), c.number);
    // The digits must use up the whole value. "12x" stops at the x, "5 " at its trailing blank,
    // and a number too large for int64_t sets ec; each is refused with the same message.
    if (ec != std::errc() || end != value.data() + value.size()) {
      ComplainOfUsage(err, "list: --where " + shared::Quoted(rule) + ": " + std::string(name) + " is a number, and " +
                               shared::Quoted(value) + " is none");
      return std::nullopt;
    }
  }
  // Lowered once here, because Holds lowers only the cell. A Contains condition made elsewhere
  // must have its value lowered as well, or capitals in it would never match.
  if (c.op == CompareOp::Contains) c.value = Lower(c.value);
  return c;
}

// A number with an ordinary operator is compared as a number, so 9 is less than 10. With ~ it is
// searched as digits: call_count~12 holds for 112 and for 1205. For texts, ~ ignores the case of
// ASCII letters, while the other operators compare byte by byte and so tell "Ann" from "ann". An
// empty value after ~ is found in every cell.
bool Holds(const Condition& c, int64_t record, const shared::UserRecord& rec, std::string& cell) {
  if (IsNumberColumn(c.column) && c.op != CompareOp::Contains)
    return Compare(c.op, NumberIn(c.column, record, rec), c.number);
  cell.clear();
  AppendCell(cell, c.column, record, rec, false);
  if (c.op == CompareOp::Contains) {
    LowerInPlace(cell.data(), cell.data() + cell.size());
    return cell.find(c.value) != std::string::npos;
  }
  return Compare(c.op, std::string_view(cell), std::string_view(c.value));
}

namespace {

// Differs from AppendCell in that texts and hex are quoted while numbers stay bare. Hex digits
// need no escaping, so plain quotes around them are enough.
void AppendJsonCell(std::string& out, const Column& c, int64_t record, const shared::UserRecord& rec) {
  if (!c.field || IsNumber(*c.field)) return AppendNumber(out, NumberIn(c, record, rec));
  if (c.field->kind == shared::FieldKind::Reserved) {
    out += '"';
    AppendHex(out, BytesOf(*c.field, rec));
    out += '"';
    return;
  }
  AppendJsonText(out, rec.FieldView(TextOf(*c.field)));
}

// Keeps references to the file, the columns, the conditions and the stream, so it must not outlive
// them. RunList makes one inside its callback, while the file is open, and calls one of Table, Csv
// and Json on it.
struct Listing {
  const shared::UserFile& file;
  const std::vector<Column>& columns;
  const std::vector<Condition>& conditions;
  std::ostream& out;
  // A cell made to be judged or measured, made again for every user in the
  // same room.
  std::string cell = {};

  // A user is listed only when all conditions hold, and the first that fails ends the test. With
  // no conditions all_of is true, so every user is listed.
  bool Lists(int64_t n, const shared::UserRecord& rec) {
    return std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return Holds(c, n, rec, cell); });
  }
  void Write(std::string_view text) const { out.write(text.data(), static_cast<std::streamsize>(text.size())); }

  // The characters a cell shows: a text's code page 437 bytes are one
  // character each, reserved bytes two hex digits each, a number its digits.
  size_t CellWidth(const Column& c, int64_t record, const shared::UserRecord& rec) {
    // Reserved bytes and texts are measured without making the cell; only a number has to be
    // written out to count its digits.
    if (c.field && c.field->kind == shared::FieldKind::Reserved) return 2 * static_cast<size_t>(c.field->size);
    if (c.field && IsText(*c.field)) return rec.FieldView(TextOf(*c.field)).size();
    cell.clear();
    AppendNumber(cell, NumberIn(c, record, rec));
    return cell.size();
  }

  // Every user the conditions list, in record order, as appendRow(rows, n,
  // rec) appends its row.
  template <class AppendRow>
  void Rows(AppendRow&& appendRow) {
    WriteUsers(file, file.Count(), out, [&](std::string& rows, int64_t n, const shared::UserRecord& rec) {
      if (Lists(n, rec)) appendRow(rows, n, rec);
    });
  }

  // Numbers to the right, texts to the left, two blanks between, no blanks
  // at the end of a line. The columns' widths must be known before the
  // first row, so the users are read twice: once for the widths and once
  // for the rows. Holding every listed record between the two instead was
  // measured slower: the pages of memory the records take cost more, the
  // first time each is touched, than reading the file again from the cache.
  void Table() {
    std::vector<size_t> widths;
    // Starting from the header's length keeps each width at least as large as the column's name,
    // which the header row below relies on.
    for (const auto& c : columns) widths.push_back(c.name.size());
    // appendCell(out, i) appends cell i and says how many characters it
    // shows; the cell is padded to its column's width (a number moved to
    // the right), and the line's blanks at its end dropped.
    auto appendRow = [&](std::string& out, auto appendCell) {
      const size_t start = out.size();
      for (size_t i = 0; i < columns.size(); ++i) {
        if (i) out += "  ";
        const size_t at = out.size();
        // The subtraction is unsigned, so appendCell must never report more characters than the
        // width allows. CellWidth therefore has to count exactly as the row cells do. In a column
        // of width 6 the number 42 gets a pad of 4, inserted before it.
        const size_t pad = widths[i] - appendCell(out, i);
        if (IsNumberColumn(columns[i]))
          out.insert(at, pad, ' ');
        else
          out.append(pad, ' ');
      }
      // out may already hold earlier rows, so trimming must not go back beyond start. A row of
      // nothing but blanks becomes an empty line.
      const size_t end = out.find_last_not_of(' ');
      out.resize(end == std::string::npos || end < start ? start : end + 1);
      out += '\n';
    };
    shared::ForEachBatch(file, file.Count(), [&](int64_t first, std::span<const shared::UserRecord> recs) {
      for (size_t k = 0; k < recs.size(); ++k) {
        const int64_t n = first + static_cast<int64_t>(k);
        // Users the conditions leave out are not measured, so a long value of theirs does not
        // widen a column.
        if (!Lists(n, recs[k])) continue;
        for (size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], CellWidth(columns[i], n, recs[k]));
      }
    });
    std::string header;
    appendRow(header, [&](std::string& out, size_t i) {
      out += columns[i].name;
      return columns[i].name.size();
    });
    Write(header);
    Rows([&](std::string& rows, int64_t n, const shared::UserRecord& rec) {
      appendRow(rows, [&](std::string& out, size_t i) {
        const Column& c = columns[i];
        if (c.field && IsText(*c.field)) {
          const std::string_view text = rec.FieldView(TextOf(*c.field));
          AppendUtf8(out, text);
          // The size counted is that of the record's bytes, not of the UTF-8 just appended. A
          // letter such as é is one byte in the record and two in out, and counting the two would
          // leave the column one blank short.
          return text.size();
        }
        const size_t before = out.size();
        AppendCell(out, c, n, rec, false);
        return out.size() - before;
      });
    });
  }

  void Csv() {
    std::string header;
    for (size_t i = 0; i < columns.size(); ++i) header += (i ? "," : "") + std::string(columns[i].name);
    Write(header + "\r\n");
    Rows([&](std::string& rows, int64_t n, const shared::UserRecord& rec) {
      for (size_t i = 0; i < columns.size(); ++i) {
        if (i) rows += ',';
        AppendCell(rows, columns[i], n, rec, true);
      }
      rows += "\r\n";
    });
  }

  void Json() {
    std::vector<std::string> keys;
    for (size_t i = 0; i < columns.size(); ++i) {
      // Each key is made once, with the comma before it and the colon after it, rather than again
      // for every user.
      std::string key = i ? "," : "";
      AppendJsonString(key, columns[i].name);
      keys.push_back(key + ":");
    }
    Write("[");
    bool none = true;
    Rows([&](std::string& rows, int64_t n, const shared::UserRecord& rec) {
      // The separator goes before each object except the first, because which user will be the
      // last listed is not known while the rows are made.
      rows += none ? "\n{" : ",\n{";
      none = false;
      for (size_t i = 0; i < columns.size(); ++i) {
        rows += keys[i];
        AppendJsonCell(rows, columns[i], n, rec);
      }
      rows += '}';
    });
    // With no user listed the output is "[]" on one line; otherwise the closing bracket gets a
    // line of its own.
    Write(none ? "]\n" : "\n]\n");
  }
};

}  // namespace

// The options, the format, the columns and the rules are all checked before WithUserFile is
// called, so a command line with a mistake in it is refused before any user is read.
int RunList(const Board& board, const Args& args, std::ostream& out, std::ostream& err) {
  auto options = ParseCommandOptions("list", args, {"--format", "--where", "--fields"}, err);
  if (!options) return kExitRefused;
  if (!options->operands.empty()) {
    ComplainOfUsage(err, "list: takes no " + shared::QuotedWhereNeeded(options->operands[0]));
    return kExitRefused;
  }
  std::string format = options->Last("--format", "table");
  if (!FormatAllowed("list", format, {"table", "csv", "json"}, err)) return kExitRefused;
  auto columns = ParseColumns(options->Last("--fields", kDefaultColumns), err);
  if (!columns) return kExitRefused;
  std::vector<Condition> conditions;
  // --where may be given several times. Each rule becomes one condition, and the first that is
  // refused ends the command.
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
