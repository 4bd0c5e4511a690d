/*
 * Rounds halves to even and writes numbers into a fixed buffer, from which the string forms are
 * copied.
 */
#include "shared/number_format.h"

#include <charconv>
#include <cmath>

namespace shared {

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

int64_t RoundedCount(int64_t length, int64_t recordSize) {
  int64_t whole = length / recordSize;
  int64_t rest = length % recordSize;
  // Lengths 250 and 350 with records of 100 both leave exactly half: 2 is even and stays, 3
  // becomes 4.
  if (rest * 2 > recordSize || (rest * 2 == recordSize && whole % 2 == 1)) ++whole;
  return whole;
}

NumberChars::NumberChars(int64_t value, bool trailingBlank) {
  char* at = chars_;
  if (value >= 0) *at++ = ' ';
  // to_chars writes the minus sign itself; at most 20 characters plus two blanks fit the 24.
  at = std::to_chars(at, chars_ + sizeof chars_, value).ptr;
  if (trailingBlank) *at++ = ' ';
  size_ = static_cast<size_t>(at - chars_);
}

NumberChars NumberChars::Bare(int64_t value) {
  NumberChars n;
  n.size_ = static_cast<size_t>(std::to_chars(n.chars_, n.chars_ + sizeof n.chars_, value).ptr - n.chars_);
  return n;
}

std::string NumberText(int64_t value) { return std::string(NumberChars(value, false).view()); }

std::string ConsoleNumber(int64_t value) { return std::string(NumberChars(value, true).view()); }

}  // namespace shared
