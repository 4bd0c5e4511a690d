#pragma once
// The index's quicksort: last entry as pivot, entries moved whole, ordered
// by the caller's "sorts before".
#include <utility>
#include <vector>

namespace shared {

// Sorts table[low..high] in place; before(a, b) is true when a sorts before
// b. The partition is the board's own, so equal keys split evenly; the
// smaller side is sorted by recursion and the larger one by the loop, so an
// already ordered table of 32,767 entries cannot run out of stack.
template <class Entry, class Before>
void QSRTLNG(std::vector<Entry>& table, int low, int high, Before before) {
  while (high > low) {
    const Entry pivot = table[high];
    int i = low - 1;
    int j = high;
    do {
      do ++i;
      while (before(table[i], pivot));
      do --j;
      while (j > low && before(pivot, table[j]));
      std::swap(table[i], table[j]);
    } while (i < j);
    std::swap(table[i], table[j]);
    std::swap(table[i], table[high]);
    if (i - low < high - i) {
      QSRTLNG(table, low, i - 1, before);
      low = i + 1;
    } else {
      QSRTLNG(table, i + 1, high, before);
      high = i - 1;
    }
  }
}

}  // namespace shared
