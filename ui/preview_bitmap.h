#pragma once

#include <cstdint>

#include "picture/picture.h"
#include "ui/framework/types.h"

namespace dorvane::ui {

// The preview's bitmap: the whole of `picture`, upright, smoothly scaled over width x height opaque
// pixels (each the average of the picture's pixels it covers, as the desktop's own scaling makes
// it look). Empty when either side is not positive. A redraw costs about the bitmap's own pixels
// (Picture::SmoothDraw); throws dorvane::Error "Out of memory" when they cannot be had.
Pixels PreviewBitmap(const picture::Picture& picture, int32_t width, int32_t height);

}  // namespace dorvane::ui
