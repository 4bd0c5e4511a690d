#pragma once
// Linear search of a table of 16-bit integers.
#include <cstdint>
#include <span>

namespace shared {

// The first position (counted from lowerBound) whose entry equals value, or
// lowerBound - 1 when none does.
int LSRCHINT(std::span<const int16_t> table, int lowerBound, int16_t value);

}  // namespace shared
