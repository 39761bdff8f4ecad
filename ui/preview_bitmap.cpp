/*
 * Builds an opaque preview of a picture at a given size: width x height pixels start as opaque
 * black, the picture draws itself smoothly into them one row apart, and then every top byte is
 * set. A non-positive size gives an empty result.
 */
#include "ui/preview_bitmap.h"

#include <new>

#include "base/errors.h"

namespace dorvane::ui {

Pixels PreviewBitmap(const picture::Picture& picture, int32_t width, int32_t height) {
  Pixels bitmap;
  if (width <= 0 || height <= 0) return bitmap;
  try {
    // A failed allocation and a length too large for the vector are both reported as the same
    // EOutOfMemory error.
    bitmap.argb.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                       0xFF000000u);
  } catch (const std::bad_alloc&) {
    throw Error("EOutOfMemory", "Out of memory");
  } catch (const std::length_error&) {
    throw Error("EOutOfMemory", "Out of memory");
  }
  bitmap.width = width;
  bitmap.height = height;
  picture.SmoothDraw(width, height, bitmap.argb.data(), static_cast<std::size_t>(width));
  // The picture leaves the top byte empty; the screen has no transparency.
  for (uint32_t& pixel : bitmap.argb) pixel |= 0xFF000000u;
  return bitmap;
}

}  // namespace dorvane::ui
