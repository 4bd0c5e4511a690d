#pragma once
#include <string_view>

namespace shared {

// The decimal number a text spells from its start: blanks ignored wherever
// they stand, an optional sign, digits, a decimal point and an exponent;
// 0 when the text does not begin with a number.
double NumericValue(std::string_view text);

}  // namespace shared
