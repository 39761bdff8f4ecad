/*
 * Reads a file whole and chooses what its pixels will be drawn from. A file that begins with "BM"
 * goes to the program's own Picture reader. If the bitmap is averaged in full and is at least
 * twice the wanted size, it is averaged into a smaller copy; otherwise its rows are stretched one
 * at a time as they are asked for. Any other file goes to the system's decoder at a scale that
 * still covers the wanted size, and the orientation the file records is kept for drawing. The
 * returned PixelSource points into the photo or averaged copy held in the same ShownPicture, or
 * its row reader shares ownership of the bitmap.
 */
#include "picture/shown_picture.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "picture/photo_orientation.h"
#include "platform/file_bytes.h"

namespace dorvane::picture {
namespace {

Failure Refused(std::string why, FailureKind kind = FailureKind::kInvalidData, long code = 0) {
  return Failure{{}, std::move(why), kind, code};
}

// The size a bitmap is drawn at: the smallest that covers `cover` with the bitmap's proportions,
// never larger than the bitmap itself.
Size BitmapDrawSize(Size own, Size cover) {
  // The larger of the two ratios makes both sides cover. Example: own 4000x3000 and cover 1000x500
  // give max(0.25, 0.1667) = 0.25, so the bitmap is drawn at 1000x750.
  double scale = std::max(static_cast<double>(cover.width) / own.width,
                          static_cast<double>(cover.height) / own.height);
  scale = std::min(scale, 1.0);
  const auto side = [scale](int32_t length) {
    // The tiny epsilon stops a product such as 1000.0000000001 from rounding up to 1001. The clamp
    // keeps every side between 1 and the bitmap's own length.
    return static_cast<int>(std::clamp<double>(std::ceil(length * scale - 1e-9), 1, length));
  };
  return {side(own.width), side(own.height)};
}

}  // namespace

Result<ShownPicture> ReadShownPicture(const std::string& path, const CoverSize& cover) {
  // Refuses a pipe or a device unread, and never waits in opening one.
  Result<platform::FileBytes> read = platform::ReadFileBytes(path);
  // The reader's reason, kind and code pass through unchanged; only the action part of the failure
  // is left empty.
  if (!read) return Refused(read.failure().reason, read.failure().kind, read.failure().code);
  platform::FileBytes bytes = std::move(*read);
  if (bytes.size == 0) return Refused("the file is empty");
  const uint8_t* data = bytes.data.get();

  ShownPicture result;
  if (bytes.size >= 2 && data[0] == 'B' && data[1] == 'M') {
    auto bitmap = std::make_shared<Picture>();
    try {
      bitmap->LoadFromBytes(std::move(bytes), PictureKind::kBitmap);
    } catch (const Error& error) {
      return Refused(error.what());
    }
    if (bitmap->Width() <= 0 || bitmap->Height() <= 0) return Refused("the picture is empty");
    result.own = {bitmap->Width(), bitmap->Height()};
    const Size wanted = cover(result.own);
    // Whole blocks only, so that each pixel of the copy stands for the same share of the picture.
    const int32_t factor = std::max(1, std::min(result.own.width / std::max(wanted.width, 1),
                                                result.own.height / std::max(wanted.height, 1)));
    // An own size of 4000x3000 with 1000x750 wanted gives a factor of min(4, 4) = 4. A size of
    // 1500x1000 gives 1, so that bitmap is read row by row instead.
    if (bitmap->AveragedInFull() && factor > 1) {
      result.averaged = bitmap->AveragedCopy(factor);
      const DecodedPicture& pixels = result.averaged;
      result.source = {pixels.pixels.data(),
                       pixels.width,
                       pixels.height,
                       static_cast<std::size_t>(pixels.width),
                       kUpright,
                       {}};
      return result;
    }
    // A bitmap averaged in full is stretched at its own size. Any other bitmap is sampled at the
    // smallest size that covers the wanted one.
    const Size size = bitmap->AveragedInFull() ? result.own : BitmapDrawSize(result.own, wanted);
    result.source.width = size.width;
    result.source.height = size.height;
    // The lambda holds the shared_ptr, so the bitmap outlives any copy or move of the result while
    // rows are still being asked for.
    result.source.rows = [bitmap, size](int32_t y, int32_t left, int32_t count, uint32_t* out) {
      bitmap->StretchDrawRow(size.width, size.height, y, left, count, out);
    };
    result.bitmap = std::move(bitmap);
    return result;
  }

  const PhotoOrientation orientation = ReadPhotoOrientation(data, bytes.size);
  // A picture shown turned a quarter is decoded to cover its place turned a quarter.
  const bool swapped = SwapsAxes(orientation);
  // INT32_MAX on both sides asks for full size when the header cannot be read.
  Size at_least{INT32_MAX, INT32_MAX};
  if (const std::optional<PhotoHeader> header = ReadPhotoHeader(data, bytes.size)) {
    const Size own =
        swapped ? Size{header->height, header->width} : Size{header->width, header->height};
    const Size shown = cover(own);
    // The wanted size is turned back to stored axes, because the decoder works unturned. Example:
    // a 4000x3000 photo turned a quarter is 3000x4000 as shown; a shown need of 750x1000 becomes
    // at least 1000x750 stored.
    at_least = swapped ? Size{shown.height, shown.width} : shown;
  }
  Result<DecodedPhoto> photo = DecodePhoto(data, bytes.size, at_least.width, at_least.height);
  if (!photo) return Refused(photo.failure().reason, photo.failure().kind);
  result.photo = std::move(*photo);
  const PhotoHeader& header = result.photo.header;
  // `own` comes from the header, not from the decoded pixels, so the source may be smaller than
  // `own`.
  result.own = swapped ? Size{header.height, header.width} : Size{header.width, header.height};
  const DecodedPicture& pixels = result.photo.picture;
  if (pixels.width <= 0 || pixels.height <= 0) return Refused("the picture is empty");
  result.source = {pixels.pixels.data(), pixels.width,
                   pixels.height,        static_cast<std::size_t>(pixels.width),
                   orientation,          {}};
  return result;
}

}  // namespace dorvane::picture
