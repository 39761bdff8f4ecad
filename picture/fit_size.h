#pragma once

#include <cstdint>

#include "base/geometry.h"

namespace dorvane::picture {

// The size of a w x h picture scaled, proportions kept, to fill a box_w x box_h box in one
// dimension and lie within it in the other; a 0 x 0 box gives the picture's own size. Computed with
// a 64-bit mantissa and rounding half to even, keeping the low 32 bits of each rounded value.
// Throws dorvane::Error "Floating point division by zero" when a non-zero number would be divided
// by zero, and "Invalid floating point operation" for zero divided by zero.
Size FitSize(int32_t w, int32_t h, int32_t box_w, int32_t box_h);

}  // namespace dorvane::picture
