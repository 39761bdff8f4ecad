#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"

// What both systems' photo decoders do alike: read the size a photo claims from its first bytes,
// before the system's decoder sees it (some decoders take the memory for the whole picture as
// soon as they open it), and choose the size to decode at within the limits.
namespace dorvane::picture {

enum class PhotoKind { kOther, kJpeg, kPng, kGif, kWebp };

struct PhotoClaim {
  int64_t width = 0;
  int64_t height = 0;
  bool jpeg = false;  // decodes cheaply at 1/2, 1/4 and 1/8
  PhotoKind kind = PhotoKind::kOther;
};

// The size a JPEG, PNG, GIF or WebP file claims in its header; nothing for other data, or when the
// header is cut short or claims no size.
std::optional<PhotoClaim> ClaimedPhotoSize(const uint8_t* data, std::size_t size);

// The largest of 8, 4, 2 and 1 that divides a width x height picture into one still at least
// at_least_width x at_least_height: the scales at which JPEG decoders decode cheaply. The divided
// sizes are rounded down, so that a decoder's rounding up never goes below them.
int32_t PhotoScaleDivisor(int64_t width, int64_t height, int32_t at_least_width,
                          int32_t at_least_height);

struct PhotoPlan {
  int32_t width = 0;  // the picture's own size
  int32_t height = 0;
  int32_t decoded_width = 0;  // the size to decode at
  int32_t decoded_height = 0;
};

// The size to decode a picture of `claim`'s size at; fails (kInvalidData), the reason saying why,
// when it is larger than the limits of picture/limits.h.
Result<PhotoPlan> PlanPhotoDecode(const PhotoClaim& claim, int32_t at_least_width,
                                  int32_t at_least_height);

// A photo the decoders refuse, for `reason`.
Failure PhotoRefusal(std::string reason, FailureKind kind = FailureKind::kInvalidData);

}  // namespace dorvane::picture
