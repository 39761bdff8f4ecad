#pragma once

#include <cstdint>

namespace dorvane {

// The program's pseudo-random generator: a linear congruential generator with a 32-bit state,
// multiplier 134775813 and increment 1. Start-up seeds one from the clock; the rotation draws from
// the one it is handed.
class RandomGenerator {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  uint32_t State() const { return state_; }

  // A number from 0 to range - 1 with equal chances; 0 when range is 0.
  uint32_t Next(uint32_t range) {
    state_ = state_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(state_) * range) >> 32);
  }

 private:
  uint32_t state_ = 0;
};

}  // namespace dorvane
