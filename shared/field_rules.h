#pragma once
// The forms of the phone number and of the dates that the record screen's
// editors take, judged on the text alone: what the editor refuses to store,
// a check of a stored field finds.
#include <cstdint>
#include <string_view>

namespace shared {

// Digits and the one other character, nothing else.
bool OnlyDigitsAnd(std::string_view text, char other);
// Two dashes at least and a number at the start; neither the lengths of
// the digit groups nor the places of the dashes matter.
bool PhoneForm(std::string_view text);
// Two slashes at least and a number at the start.
bool DateForm(std::string_view text);

// A date's parts taken by position (MM/DD/YY), wherever the "/" stand.
struct DateParts {
  int64_t month, day, yy;
};
DateParts PartsOf(std::string_view date);

// The whole number a text spells, rounded halves to even.
int64_t WholeValue(std::string_view text);

}  // namespace shared
