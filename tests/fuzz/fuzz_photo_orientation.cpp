// The photo orientation reading under arbitrary input: it never reads outside the data, names one
// of the eight orientations, and every shown pixel maps to a stored one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/photo_orientation.h"
#include "tests/fuzz/property_check.h"

namespace {

using namespace dorvane::picture;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // In a buffer of its own size, so that the address sanitizer sees any read past it.
  const std::vector<uint8_t> file(data, data + size);
  const PhotoOrientation orientation = ReadPhotoOrientation(file.data(), file.size());
  Check(orientation >= 1 && orientation <= 8, "one of the eight orientations");
  // A stored size from the first bytes; the corners of the shown picture land inside it.
  const int32_t width = size > 0 ? data[0] % 7 + 1 : 1;
  const int32_t height = size > 1 ? data[1] % 5 + 1 : 1;
  const int32_t shown_width = SwapsAxes(orientation) ? height : width;
  const int32_t shown_height = SwapsAxes(orientation) ? width : height;
  for (const int32_t x : {0, shown_width - 1}) {
    for (const int32_t y : {0, shown_height - 1}) {
      const StoredPoint at = StoredPosition(orientation, width, height, x, y);
      Check(at.x >= 0 && at.x < width && at.y >= 0 && at.y < height, "inside the stored pixels");
    }
  }
  return 0;
}
