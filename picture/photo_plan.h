#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
  // Memory the decoder holds whatever the size it decodes at: a JPEG in more than one scan (every
  // progressive one) keeps the coefficients of the whole picture, 2 bytes each.
  int64_t state_bytes = 0;
  // Bytes a pixel of the decoder's own copy of the picture at the decoded size, held beside the
  // result while it is converted into it: 8 for a 16-bit PNG, 1 for a palette or grey one; 0 where
  // the decoder writes straight into the result.
  int32_t copy_bytes_per_pixel = 0;
  int32_t scans = 0;  // a JPEG's scans (start-of-scan markers), counted through the whole file
  // The file reaches the picture's end: a JPEG's end marker, a PNG's end chunk, a WebP's whole
  // RIFF length. A cut-short file is refused rather than shown in part.
  bool whole = true;
};

// Told now and then, as a JPEG is read through, how far the reading has gone: what lies before is
// not looked at again.
using BytesPassed = std::function<void(std::size_t upto)>;

// The size a JPEG, PNG, GIF or WebP file claims in its header, and what decoding it would hold;
// nothing for other data, or when the header is cut short or claims no size. Reads a JPEG through
// to its end marker, in time that grows with its bytes, telling `passed` its way every megabyte.
std::optional<PhotoClaim> ClaimedPhotoSize(const uint8_t* data, std::size_t size,
                                           const BytesPassed& passed = {});

// The largest of 8, 4, 2 and 1 that divides a width x height picture into one still at least
// at_least_width x at_least_height: the scales at which JPEG decoders decode cheaply. The divided
// sizes are rounded down, so that a decoder's rounding up never goes below them.
int32_t PhotoScaleDivisor(int64_t width, int64_t height, int32_t at_least_width,
                          int32_t at_least_height);

// The smallest of 1/8, 2/8 ... 8/8 that scales a width x height picture to one still at least
// at_least_width x at_least_height, in eighths, the scaled sizes rounded up (as libjpeg does).
int32_t PhotoScaleEighths(int64_t width, int64_t height, int32_t at_least_width,
                          int32_t at_least_height);

// The scales a JPEG decoder offers: the halvings (1/8, 1/4, 1/2: WIC's) or every eighth
// (libjpeg-turbo's).
enum class JpegScales { kHalvings, kEighths };

struct PhotoPlan {
  int32_t width = 0;  // the picture's own size
  int32_t height = 0;
  int32_t decoded_width = 0;  // the size to decode at
  int32_t decoded_height = 0;
  int32_t eighths = 8;  // a JPEG's scale, in eighths of its own size
};

// The size to decode a picture of `claim`'s size at; fails (kInvalidData), the reason saying why,
// when it is cut short (not `whole`) or larger than the limits of picture/limits.h: its size, its
// scans, or the memory of the result, the decoder's copy and its state together.
Result<PhotoPlan> PlanPhotoDecode(const PhotoClaim& claim, int32_t at_least_width,
                                  int32_t at_least_height,
                                  JpegScales scales = JpegScales::kHalvings);

// What every photo's file must be before a decoder sees it: not empty, and starting as a picture
// of a kind some decoder reads (text or a web page named as a photo is not). Fails (kInvalidData)
// with the reason.
Result<void> CheckPhotoFile(const uint8_t* data, std::size_t size);

// A photo the decoders refuse, for `reason`.
Failure PhotoRefusal(std::string reason, FailureKind kind = FailureKind::kInvalidData);

}  // namespace dorvane::picture
