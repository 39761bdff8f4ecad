#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace dorvane::picture {

enum class PictureKind { kBitmap, kIcon, kMetafile };

// A picture decoded by the system: 0x00RRGGBB pixels, rows from the top.
struct DecodedPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// Decodes the kinds of picture the program does not read itself (compressed bitmaps, icons,
// metafiles) with the system's own decoder. Fails when the data is not a valid picture of that kind
// or claims a size too large to hold (kInvalidData), or the system has no decoder for the kind
// (kUnsupported); the reason says which.
Result<DecodedPicture> DecodePicture(const uint8_t* data, std::size_t size, PictureKind kind);

}  // namespace dorvane::picture
