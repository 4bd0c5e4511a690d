#include "shared/number_format.h"

#include <cmath>

namespace shared {

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int64_t RoundedCount(int64_t length, int64_t recordSize) {
  int64_t whole = length / recordSize;
  int64_t rest = length % recordSize;
  if (rest * 2 > recordSize || (rest * 2 == recordSize && whole % 2 == 1)) ++whole;
  return whole;
}

std::string NumberText(int64_t value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

std::string ConsoleNumber(int64_t value) { return NumberText(value) + " "; }

}  // namespace shared
