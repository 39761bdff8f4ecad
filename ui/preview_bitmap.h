#pragma once

#include <cstdint>

#include "picture/picture.h"
#include "ui/framework/types.h"

namespace dorvane::ui {

// The preview's bitmap: the whole of `picture` stretched over width x height opaque pixels by
// dropping or repeating rows and columns. Empty when either side is not positive. Costs only the
// bitmap's own pixels; throws dorvane::Error "Out of memory" when they cannot be had.
Pixels PreviewBitmap(const picture::Picture& picture, int32_t width, int32_t height);

}  // namespace dorvane::ui
