#include "shared/numeric_value.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace shared {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// A character after the digits that cannot go on a number.
bool EndsNumber(char c) {
  return !Digit(c) && !Blank(c) && c != '.' && c != 'e' && c != 'E' && c != 'd' && c != 'D';
}

}  // namespace

double NumericValue(std::string_view text) {
  // The common case, up to 15 digits and then the end or a character that
  // ends the number ("04/12/71", "555-123-4567"): exact in a double, it is
  // what strtod gives, without the copy and strtod's cost (a check of a
  // board's every record reads several such numbers from each).
  size_t n = 0;
  double value = 0;
  while (n < text.size() && n <= 15 && Digit(text[n])) value = value * 10 + (text[n++] - '0');
  if (n > 0 && n <= 15 && (n == text.size() || EndsNumber(text[n]))) return value;

  // Blanks count for nothing anywhere in the text, as the board's own
  // number reading treats them.
  std::string stripped;
  std::string_view s = text;
  if (std::any_of(text.begin(), text.end(), Blank)) {
    for (char c : text)
      if (!Blank(c)) stripped.push_back(c);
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
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
  }
  if (whole + fraction == 0) return 0;
  size_t mantissaEnd = i;
  std::string number(s.substr(0, mantissaEnd));
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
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
