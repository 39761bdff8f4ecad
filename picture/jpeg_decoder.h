#pragma once

#include <cstddef>
#include <cstdint>

#include "base/result.h"
#include "picture/photo_plan.h"
#include "picture/system_decoder.h"

// JPEG decoded by libjpeg-turbo on Linux (linux/jpeg_decoder.cpp): scaled while it is decoded, at
// any eighth of its size, straight from the file's mapped bytes into the result.
namespace dorvane::picture {

// A JPEG photo as DecodePhoto gives it (picture/system_decoder.h), on Linux: the file's checks,
// its plan at the smallest eighth still at least at_least_width x at_least_height, and its
// decoding. The bytes read through are let go of behind the reading where they are a mapped file's
// (platform::ForgetFileBytes), so that a large file never stays in memory whole.
Result<DecodedPhoto> DecodeJpegPhoto(const uint8_t* data, std::size_t size, int32_t at_least_width,
                                     int32_t at_least_height);

// Decodes the JPEG in `data` at `plan.eighths` / 8 of its size, which must come to the plan's
// decoded size. Fails (kInvalidData), the reason saying why, when the data is damaged anywhere the
// decoding reaches, or ends before the picture does: a picture is either decoded whole or refused.
Result<DecodedPicture> DecodeJpeg(const uint8_t* data, std::size_t size, const PhotoPlan& plan);

}  // namespace dorvane::picture
