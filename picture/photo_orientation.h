#pragma once

#include <cstddef>
#include <cstdint>

// The way up a photo's file records for its pixels (the EXIF orientation, 1 to 8), which the
// decoders leave unapplied: read from the file's bytes, and where each shown pixel lies in the
// stored ones.
namespace dorvane::picture {

// 1 stored upright; 2 mirrored left to right; 3 turned half round; 4 mirrored top to bottom;
// 5 mirrored along the diagonal from the top left; 6 to be turned a quarter clockwise; 7 mirrored
// along the other diagonal; 8 to be turned a quarter anticlockwise.
using PhotoOrientation = int;
inline constexpr PhotoOrientation kUpright = 1;

// The orientation recorded in a JPEG's Exif segment, a TIFF's first directory, a PNG's eXIf chunk
// or a WebP's EXIF chunk; kUpright when there is none, or it is damaged or out of range.
PhotoOrientation ReadPhotoOrientation(const uint8_t* data, std::size_t size);

// Whether the picture is shown with its width and height exchanged.
inline bool SwapsAxes(PhotoOrientation orientation) {
  return orientation >= 5 && orientation <= 8;
}

struct StoredPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Where the pixel shown at (x, y) lies among the stored_width x stored_height pixels. (x, y) must
// lie in the shown picture, whose size is the stored one, exchanged when SwapsAxes.
StoredPoint StoredPosition(PhotoOrientation orientation, int32_t stored_width,
                           int32_t stored_height, int32_t x, int32_t y);

}  // namespace dorvane::picture
