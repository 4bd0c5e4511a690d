#pragma once
// What list picks and how it filters: columns by name and --where rules.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/field_values.h"

namespace boardusers {

// A column of list: a field, or the record number when field is nullptr.
struct Column {
  std::string_view name;
  const shared::FieldDescription* field = nullptr;
};

enum class CompareOp { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };

// FIELD OP VALUE: a number's value must be a whole number (but for ~, which
// looks for the digits); a text is compared as the UTF-8 list shows it.
struct Condition {
  Column column;
  CompareOp op;
  std::string value;
  int64_t number = 0;
};

// The columns of "a,b,c"; nothing, after a message, for an unknown name.
std::optional<std::vector<Column>> ParseColumns(std::string_view names, std::ostream& err);
// One --where rule; nothing, after a message, when it is refused.
std::optional<Condition> ParseCondition(std::string_view rule, std::ostream& err);
// Whether the rule holds for record number record; cell is room for the
// text of a text's rule, used again from one user to the next.
bool Holds(const Condition& c, int64_t record, const shared::UserRecord& rec, std::string& cell);

}  // namespace boardusers
