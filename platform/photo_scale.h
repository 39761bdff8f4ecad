#pragma once

#include <cstdint>

namespace dorvane::platform {

// The largest of 8, 4, 2 and 1 that divides a width x height picture into one still at least
// at_least_width x at_least_height: the scales at which JPEG decoders can decode cheaply. The
// sizes divided are rounded down, so that a decoder's rounding up never goes below them.
constexpr int32_t PhotoScaleDivisor(int32_t width, int32_t height, int32_t at_least_width,
                                    int32_t at_least_height) {
  for (int32_t divisor = 8; divisor > 1; divisor /= 2) {
    if (width / divisor >= at_least_width && height / divisor >= at_least_height) return divisor;
  }
  return 1;
}

}  // namespace dorvane::platform
