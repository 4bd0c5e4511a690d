#pragma once
// The pseudo-random numbers in [0, 1) that pick the programs' random colours.
#include <cstdint>

namespace platform {

class Random {
 public:
  void Seed(double seed);
  float Next();

 private:
  uint32_t state_ = 0x50000;
};

}  // namespace platform
