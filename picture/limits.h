#pragma once

#include <cstdint>

// The one picture budget: every path that reads a picture (the preview, composing for monitors, the
// system's decoders) checks against these values before it allocates.
namespace dorvane::picture {

// Largest picture taken on, by its own size, in pixels: wallpapers of 16K x 16K fit. A run-length
// bitmap of this size takes 256 MiB as palette indices, and a photo decoder's working buffers grow
// with the full size even when it decodes at 1/8.
inline constexpr int64_t kMaxPicturePixels = int64_t{16384} * 16384;

// Most memory a picture decoded by the system at full size may take, at 4 bytes a pixel: the
// largest picture above, so that no picture within it is refused for its memory alone.
inline constexpr int64_t kMaxDecodedPictureBytes = kMaxPicturePixels * 4;

// Most memory a decoded photo may take (4 bytes a pixel): 8192 x 8192 at full size. One working
// copy at the size shown, so a photo larger than this is decoded at a smaller scale or refused.
inline constexpr int64_t kMaxDecodedPhotoBytes = int64_t{256} << 20;

// Most scans a JPEG may have. Every scan of a progressive JPEG passes over the whole picture, so
// without a bound a few bytes a scan make the decoder work for minutes. Encoders write 10 scans for
// a colour photo, 6 for grey, 18 for CMYK, and a few dozen at most with tuned scripts.
inline constexpr int32_t kMaxJpegScans = 64;

}  // namespace dorvane::picture
