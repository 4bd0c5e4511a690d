#pragma once
// One key as DOS knew it: a character, or an extended key (NUL and a scan
// code in the key stream). A key of no bytes is one the keyboard drops.
#include <cstdint>
#include <optional>

namespace platform {

// The characters of the keys that are no printable character.
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;

// The scan codes of the extended keys that programs act on.
inline constexpr uint8_t kScanF1 = 59;
inline constexpr uint8_t kScanF10 = 68;
inline constexpr uint8_t kScanHome = 71;
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanPageUp = 73;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanEnd = 79;
inline constexpr uint8_t kScanDown = 80;
inline constexpr uint8_t kScanPageDown = 81;
inline constexpr uint8_t kScanInsert = 82;
inline constexpr uint8_t kScanDelete = 83;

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

// The next key of bytes in the form of the DOS key stream, as a program's
// input or a test's script gives them: a character, or NUL and the scan
// code after it. next() gives a byte, or -1 at the end; none at the end,
// where a NUL that the end cut off counts as no key.
template <class NextByte>
std::optional<DosKey> ReadStreamKey(NextByte next) {
  int first = next();
  if (first < 0) return std::nullopt;
  if (first != 0) return DosKey::Char(static_cast<uint8_t>(first));
  int scan = next();
  if (scan < 0) return std::nullopt;
  return DosKey::Extended(static_cast<uint8_t>(scan));
}

}  // namespace platform
