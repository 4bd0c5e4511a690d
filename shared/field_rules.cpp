/*
 * Judges phone and date texts by counting separators and reading the leading number, and cuts
 * dates into parts by position.
 */
#include "shared/field_rules.h"

#include <algorithm>

#include "shared/number_format.h"
#include "shared/numeric_value.h"

namespace shared {

namespace {

// Characters from (1-based) position, as many as there are.
std::string_view Mid(std::string_view s, size_t pos, size_t len) {
  // substr throws when it starts past the end, so a short date such as "04" gives an empty day,
  // read as 0.
  if (pos - 1 >= s.size()) return {};
  return s.substr(pos - 1, len);
}

}  // namespace

bool OnlyDigitsAnd(std::string_view text, char other) {
  return std::all_of(text.begin(), text.end(), [other](char c) { return (c >= '0' && c <= '9') || c == other; });
}

bool PhoneForm(std::string_view text) {
  // A leading number of zero fails too: "000-555-1234" has its dashes but reads as 0.
  return std::count(text.begin(), text.end(), '-') >= 2 && NumericValue(text) != 0;
}

bool DateForm(std::string_view text) {
  return std::count(text.begin(), text.end(), '/') >= 2 && NumericValue(text) != 0;
}

DateParts PartsOf(std::string_view date) {
  return {WholeValue(Mid(date, 1, 2)), WholeValue(Mid(date, 4, 2)), WholeValue(Mid(date, 7, 2))};
}

int64_t WholeValue(std::string_view text) { return RoundHalfEven(NumericValue(text)); }

}  // namespace shared
