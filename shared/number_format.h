#pragma once
// How numbers look on the console and how counts are rounded.
#include <cstdint>
#include <string>

namespace shared {

// Round to the nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(double value);
// length / recordSize, rounded half to even.
int64_t RoundedCount(int64_t length, int64_t recordSize);

// " 5" or "-5": a blank in front of a number that is not negative.
std::string NumberText(int64_t value);
// The console's form of a printed number: number text and one blank after.
std::string ConsoleNumber(int64_t value);

}  // namespace shared
