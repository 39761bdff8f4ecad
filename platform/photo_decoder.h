#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/picture_decoder.h"

namespace dorvane::platform {

// Photos and the other compressed kinds the system's own decoder reads (JPEG, PNG, GIF, TIFF and,
// where the system has a decoder for it, WebP): WIC on Windows, Qt's image readers on Linux.

// Largest picture taken on, by its own size: a JPEG decoded at 1/8 needs little memory for its
// pixels, but the decoder's working buffers still grow with the full size.
inline constexpr int64_t kMaxPhotoPixels = int64_t{16384} * 16384;
// Most memory the decoded pixels may take (4 bytes each): 8192 x 8192 at full size.
inline constexpr int64_t kMaxDecodedPhotoBytes = int64_t{256} << 20;

struct PhotoHeader {
  int32_t width = 0;
  int32_t height = 0;
};

// Reads only the header: the picture's own size. Nothing when the data is no picture the system
// reads or claims an empty size.
std::optional<PhotoHeader> ReadPhotoHeader(const uint8_t* data, std::size_t size);

// Decodes the first frame to 0x00RRGGBB pixels, rows from the top, without applying any
// orientation the file records; transparency is dropped, the stored colours stay.
// The picture comes back at the smallest size the decoder can produce while decoding (JPEG's
// scaling by 1/2, 1/4 or 1/8) that is still at least `at_least_width` x `at_least_height`, or at
// its own size when it is no larger than that or its decoder cannot scale; pass 0 x 0 for the
// smallest, INT32_MAX x INT32_MAX for the full size. The picture's own size is in
// ReadPhotoHeader.
// Nothing, with `reason` saying why, when the data is no picture the system reads, is damaged, or
// is larger than kMaxPhotoPixels or would decode to more than kMaxDecodedPhotoBytes; the sizes
// are checked before the pixels' memory is taken.
std::optional<DecodedPicture> DecodePhoto(const uint8_t* data, std::size_t size,
                                          int32_t at_least_width, int32_t at_least_height,
                                          std::string& reason);

}  // namespace dorvane::platform
