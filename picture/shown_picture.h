#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/result.h"
#include "picture/picture.h"
#include "picture/scaled_drawing.h"
#include "picture/system_decoder.h"

// A picture read to be drawn at a known size: through the program's bounded reader, no larger than
// the drawing needs, turned as the file records.
namespace dorvane::picture {

// The pixels drawn from, and what holds them: a photo decoded at a reduced scale; a bitmap
// averaged down into a copy; or a bitmap as its file holds it, its rows read as they are asked for.
struct ShownPicture {
  Size own;  // the picture's own size, as shown
  DecodedPhoto photo;
  DecodedPicture averaged;
  std::shared_ptr<const Picture> bitmap;
  PixelSource source;  // its shown size may be smaller than `own`, never larger
};

// The size, as shown, a picture of the given own size (as shown) must at least have to be drawn
// without enlarging it where it is larger than its place.
using CoverSize = std::function<Size(Size own)>;

// Reads `path`: a bitmap by the program, every pixel counted (averaged in whole blocks into a
// copy that still covers `cover` where it is at least twice as large, else read a row at a time as
// it is asked for); any other picture by the system's decoder, a JPEG at the smallest scale it
// decodes that still covers `cover`. A run-length bitmap, whose few bytes may claim a huge picture,
// is sampled at the smallest size that covers `cover` instead. A pipe or a device is refused
// unread. Fails with the reason ("the file is empty", the decoder's) and the kind of failure.
Result<ShownPicture> ReadShownPicture(const std::string& path, const CoverSize& cover);

}  // namespace dorvane::picture
