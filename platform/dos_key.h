#pragma once
// One key as DOS knew it: a character, or an extended key (NUL and a scan
// code in the key stream). A key of no bytes is one the keyboard drops.
#include <cstdint>

namespace platform {

struct DosKey {
  int count = 0;
  uint8_t bytes[2] = {0, 0};

  static DosKey Char(uint8_t c) { return DosKey{1, {c, 0}}; }
  static DosKey Extended(uint8_t scan) { return DosKey{2, {0, scan}}; }
  bool extended() const { return count == 2; }
  // The character of a character key.
  uint8_t ch() const { return bytes[0]; }
  // The scan code of an extended key.
  uint8_t scan() const { return bytes[1]; }
  bool operator==(const DosKey&) const = default;
};

}  // namespace platform
