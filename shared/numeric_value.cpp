#include "shared/numeric_value.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace shared {

double NumericValue(std::string_view text) {
  // Blanks count for nothing anywhere in the text, as the board's own
  // number reading treats them.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  std::string stripped;
  std::string_view s = text;
  if (std::any_of(text.begin(), text.end(), blank)) {
    for (char c : text)
      if (!blank(c)) stripped.push_back(c);
    s = stripped;
  }

  size_t i = 0;
  auto digits = [&] {
    size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t whole = digits();
  size_t fraction = 0;
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    point = true;
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return 0;
  size_t mantissaEnd = i;
  bool exponent = i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D');
  // A whole number of up to 15 digits is exact in a double: summed here,
  // it is what strtod gives, without its cost (a check of every record of
  // a board reads several such numbers from each).
  if (!point && !exponent && whole <= 15) {
    double value = 0;
    for (size_t k = mantissaEnd - whole; k < mantissaEnd; ++k) value = value * 10 + (s[k] - '0');
    return s[0] == '-' ? -value : value;
  }
  std::string number(s.substr(0, mantissaEnd));
  if (exponent) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t k = j;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
    if (k > j) {
      number.push_back('e');
      number.append(s, i + 1, k - i - 1);
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace shared
