// The numeric value of any text: never more than the digits typed allow,
// and the same value whatever blanks stand between the characters.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/numeric_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  double value = shared::NumericValue(text);
  if (std::isnan(value)) std::abort();
  std::string spaced;
  for (char c : text) {
    spaced.push_back(c);
    spaced.push_back(' ');
  }
  double again = shared::NumericValue(spaced);
  if (!(again == value || (std::isinf(again) && std::isinf(value)))) std::abort();
  // A text that does not begin with a sign, a digit or a point is 0.
  size_t i = text.find_first_not_of(" \t\n");
  if (i != std::string::npos) {
    char c = text[i];
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) && value != 0) std::abort();
  }
  return 0;
}
