/*
 * Scans from the front, so an empty table gives lowerBound - 1.
 */
#include "shared/lsrchint.h"

namespace shared {

int LSRCHINT(std::span<const int16_t> table, int lowerBound, int16_t value) {
  for (size_t k = 0; k < table.size(); ++k)
    if (table[k] == value) return lowerBound + static_cast<int>(k);
  return lowerBound - 1;
}

}  // namespace shared
