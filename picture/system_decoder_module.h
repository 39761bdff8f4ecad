#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/result.h"
#include "picture/system_decoder.h"

namespace dorvane::picture {

// The system's decoders as a module hands them over where they come with a library of their own
// (Linux: Qt's image readers, in the module "qt-pictures", loaded with the first picture the
// program does not read itself).
struct SystemDecoderModule {
  Result<DecodedPicture> (*decode_picture)(const uint8_t* data, std::size_t size, PictureKind kind);
  std::optional<PhotoHeader> (*read_photo_header)(const uint8_t* data, std::size_t size);
  Result<DecodedPhoto> (*decode_photo)(const uint8_t* data, std::size_t size,
                                       int32_t at_least_width, int32_t at_least_height);
};

}  // namespace dorvane::picture
