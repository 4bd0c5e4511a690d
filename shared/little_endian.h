#pragma once
// The board's files hold their integers little-endian whatever the host:
// every read and write of one goes through these, byte by byte.
#include <cstdint>

namespace shared {

inline int16_t LoadInt16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

inline int32_t LoadInt32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                              uint32_t{p[3]} << 24);
}

inline void StoreInt16(uint8_t* p, int16_t value) {
  auto v = static_cast<uint16_t>(value);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void StoreInt32(uint8_t* p, int32_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace shared
