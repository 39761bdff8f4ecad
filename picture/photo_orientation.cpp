/*
 * Finds the EXIF orientation in a JPEG, PNG, WebP or TIFF by walking the format's segments or
 * chunks to its Exif data and reading the orientation entry of the first TIFF directory. A
 * damaged, missing or out-of-range value gives kUpright rather than a failure. Each offset is
 * checked against size before use, with subtractions so that no sum can wrap. StoredPosition then
 * maps a shown pixel to its stored one for a given orientation.
 */
#include "picture/photo_orientation.h"

#include <algorithm>
#include <cstring>

#include "picture/byte_order.h"
#include "picture/jpeg_segments.h"
namespace dorvane::picture {
namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

bool Matches(const uint8_t* data, std::size_t size, std::size_t at, const char* text,
             std::size_t length) {
  return at <= size && size - at >= length && std::memcmp(data + at, text, length) == 0;
}

PhotoOrientation InRange(uint32_t value) {
  // Values outside 1 to 8 count as upright.
  return value >= 1 && value <= 8 ? static_cast<PhotoOrientation>(value) : kUpright;
}

// The orientation entry of the first directory of TIFF-structured data (a TIFF file, or the body
// of an Exif block).
PhotoOrientation TiffOrientation(const uint8_t* data, std::size_t size) {
  if (size < 8) return kUpright;
  // "MM" marks big-endian data and "II" little-endian; anything else is not read as TIFF.
  const bool big = data[0] == 'M' && data[1] == 'M';
  if (!big && !(data[0] == 'I' && data[1] == 'I')) return kUpright;
  const auto read = [&](std::size_t at, int bytes) {
    return big ? BigEndian(data + at, bytes) : LittleEndian(data + at, bytes);
  };
  if (read(2, 2) != 42) return kUpright;
  const std::size_t directory = read(4, 4);
  // The directory must lie past the 8-byte header and leave room for its 2-byte entry count.
  if (directory < 8 || directory > size || size - directory < 2) return kUpright;
  const std::size_t count = read(directory, 2);
  const std::size_t entries = directory + 2;
  // Only the entries that lie in the data are looked at.
  const std::size_t present = std::min(count, (size - entries) / 12);
  for (std::size_t i = 0; i < present; ++i) {
    const std::size_t entry = entries + i * 12;
    if (read(entry, 2) != kOrientationTag) continue;
    // The first orientation entry decides. Unless it holds a single value of short type, the photo
    // counts as upright and later entries are not tried.
    if (read(entry + 2, 2) != kShortType || read(entry + 4, 4) != 1) return kUpright;
    return InRange(read(entry + 8, 2));
  }
  return kUpright;
}

// An Exif block, with or without the "Exif\0\0" before its TIFF structure.
PhotoOrientation ExifOrientation(const uint8_t* data, std::size_t size) {
  if (Matches(data, size, 0, "Exif\0\0", 6)) return TiffOrientation(data + 6, size - 6);
  return TiffOrientation(data, size);
}

// The APP1 Exif segment among the markers before the first scan.
PhotoOrientation JpegOrientation(const uint8_t* data, std::size_t size) {
  // The walk starts at 2, past the start-of-image marker, and stops at the first scan.
  for (std::optional<JpegSegment> segment = NextJpegHeaderSegment(data, size, 2); segment;
       segment = NextJpegHeaderSegment(data, size, segment->at + 2 + segment->length)) {
    const std::size_t body = segment->at + 4;
    if (segment->marker == 0xE1 && Matches(data, size, body, "Exif\0\0", 6)) {
      // The segment's length counts its own 2-byte field, so the body is length - 2, clipped to
      // the bytes present.
      return ExifOrientation(data + body, std::min(segment->length - 2, size - body));
    }
  }
  return kUpright;
}

PhotoOrientation PngOrientation(const uint8_t* data, std::size_t size) {
  std::size_t at = 8;
  while (at <= size && size - at >= 8) {
    const std::size_t length = BigEndian(data + at, 4);
    const std::size_t body = at + 8;
    if (Matches(data, size, at + 4, "eXIf", 4)) {
      return ExifOrientation(data + body, std::min(length, size - body));
    }
    if (Matches(data, size, at + 4, "IEND", 4)) return kUpright;
    if (length > size - body) return kUpright;
    // A chunk is 4 bytes of length, 4 of type, the body, then 4 of check sum, so a chunk of length
    // 13 at 8 moves at to 33.
    at = body + length + 4;  // and the check sum
  }
  return kUpright;
}

PhotoOrientation WebpOrientation(const uint8_t* data, std::size_t size) {
  std::size_t at = 12;
  while (at <= size && size - at >= 8) {
    const std::size_t length = LittleEndian(data + at + 4, 4);
    const std::size_t body = at + 8;
    if (Matches(data, size, at, "EXIF", 4)) {
      return ExifOrientation(data + body, std::min(length, size - body));
    }
    if (length > size - body) return kUpright;
    // A chunk of length 5 at 12 has its body at 20 and ends at 25, padded to 26.
    at = body + length + (length & 1);  // chunks are padded to an even length
  }
  return kUpright;
}

}  // namespace

PhotoOrientation ReadPhotoOrientation(const uint8_t* data, std::size_t size) {
  if (data == nullptr) return kUpright;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    return JpegOrientation(data, size);
  }
  if (Matches(data, size, 0, "\x89PNG\r\n\x1A\n", 8)) return PngOrientation(data, size);
  if (Matches(data, size, 0, "RIFF", 4) && Matches(data, size, 8, "WEBP", 4)) {
    return WebpOrientation(data, size);
  }
  if (Matches(data, size, 0, "II*\0", 4) || Matches(data, size, 0, "MM\0*", 4)) {
    return TiffOrientation(data, size);
  }
  return kUpright;
}

StoredPoint StoredPosition(PhotoOrientation orientation, int32_t stored_width,
                           int32_t stored_height, int32_t x, int32_t y) {
  const int32_t right = stored_width - 1, bottom = stored_height - 1;
  switch (orientation) {
    case 2:
      return {right - x, y};
    case 3:
      return {right - x, bottom - y};
    case 4:
      return {x, bottom - y};
    case 5:
      return {y, x};
    case 6:
      // For orientation 6 with 4 x 3 stored pixels, the shown picture is 3 x 4, and shown (0, 0)
      // comes from stored (0, 2), the bottom left.
      return {y, bottom - x};
    case 7:
      return {right - y, bottom - x};
    case 8:
      return {right - y, x};
    default:
      return {x, y};
  }
}

}  // namespace dorvane::picture
