#pragma once

#include <cstddef>
#include <cstdint>

namespace dorvane::picture {

// Checks in front of the system's decoders: the structures they read exist in the file, and the
// picture they would make is no larger than kMaxPicturePixels.

// An icon file: its directory and every image it lists lie in the file; each image is a PNG, or a
// bitmap whose header, colour table and both masks are there, no larger than its directory entry
// says (at most 256 x 256).
bool IconFileAcceptable(const uint8_t* data, std::size_t size);

// An enhanced metafile whose header record, declared length and bounds fit, or a Windows metafile
// (after an optional placeable header) whose header and declared length fit.
bool MetafileAcceptable(const uint8_t* data, std::size_t size);

}  // namespace dorvane::picture
