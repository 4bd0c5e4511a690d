#include "shared/numeric_value.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace shared {

double NumericValue(std::string_view text) {
  // Blanks count for nothing anywhere in the text, as the board's own
  // number reading treats them.
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);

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
  std::string number = s.substr(0, mantissaEnd);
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
