#include "platform/random.h"

#include <cstring>

namespace platform {

// A 24-bit linear congruential generator, the kind DOS BASIC used: cheap,
// repeatable for a seed, and only ever asked for colours.
void Random::Seed(double seed) {
  float f = static_cast<float>(seed);
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  state_ = ((bits ^ (bits >> 16)) & 0xFFFF) << 8 | (state_ & 0xFF);
}

float Random::Next() {
  state_ = (state_ * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace platform
