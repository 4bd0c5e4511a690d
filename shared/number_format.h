#pragma once
// How numbers look on the console and how counts are rounded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

// Round to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);
// length / recordSize, rounded half to even.
int64_t RoundedCount(int64_t length, int64_t recordSize);

// " 5" or "-5": a blank in front of a number that is not negative.
std::string NumberText(int64_t value);
// The console's form of a printed number: number text and one blank after.
std::string ConsoleNumber(int64_t value);

// A number's console text held in place, for a counter printed once per
// record of a pass: no string is made for it.
class NumberChars {
 public:
  // The number text; with trailingBlank, the console's form.
  NumberChars(int64_t value, bool trailingBlank);
  // The digits alone, as a number joined into a text without its blank.
  static NumberChars Bare(int64_t value);
  std::string_view view() const { return {chars_, size_}; }

 private:
  NumberChars() = default;
  char chars_[24];
  size_t size_ = 0;
};

}  // namespace shared
