#include "picture/decoder_input.h"

#include <cstring>

#include "picture/limits.h"

namespace dorvane::picture {
namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint32_t U32BigEndian(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool SizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width * height <= kMaxPicturePixels;
}

// The size an image of an icon may have: what its directory entry says, at most 256 x 256 (the
// entry's byte 0). The decoders show the image in full, whatever the entry says.
bool WithinIconEntry(int64_t width, int64_t height, const uint8_t* entry) {
  const int64_t entry_width = entry[0] == 0 ? 256 : entry[0];
  const int64_t entry_height = entry[1] == 0 ? 256 : entry[1];
  return SizeAcceptable(width, height) && width <= entry_width && height <= entry_height;
}

// One image of an icon file, of the size its directory `entry` says.
bool IconImageAcceptable(const uint8_t* image, std::size_t size, const uint8_t* entry) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
    // The first chunk is the image header: its width and height.
    return size >= 24 && std::memcmp(image + 12, "IHDR", 4) == 0 &&
           WithinIconEntry(U32BigEndian(image + 16), U32BigEndian(image + 20), entry);
  }
  if (size < 40) return false;
  const uint32_t header_size = U32(image);
  if (header_size < 40 || header_size > size) return false;
  const int64_t width = static_cast<int32_t>(U32(image + 4));
  const int64_t double_height = static_cast<int32_t>(U32(image + 8));  // the image and its mask
  const uint16_t planes = U16(image + 12);
  const uint16_t bits = U16(image + 14);
  const uint32_t compression = U32(image + 16);
  const uint32_t colours_used = U32(image + 32);
  const int64_t height = double_height / 2;
  if (!WithinIconEntry(width, height, entry) || planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const uint64_t colours = bits <= 8 ? (colours_used != 0 ? colours_used : 1u << bits) : 0;
  if (colours > 256) return false;
  const uint64_t image_stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t mask_stride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
  const uint64_t needed =
      header_size + colours * 4 + (image_stride + mask_stride) * static_cast<uint64_t>(height);
  return needed <= size;
}

}  // namespace

bool IconFileAcceptable(const uint8_t* data, std::size_t size) {
  if (size < 6 || U16(data) != 0 || U16(data + 2) != 1) return false;
  const uint16_t count = U16(data + 4);
  if (count == 0 || size - 6 < uint64_t{count} * 16) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + std::size_t{i} * 16;
    const uint32_t image_size = U32(entry + 8);
    const uint32_t image_offset = U32(entry + 12);
    if (image_offset > size || image_size > size - image_offset) return false;
    if (!IconImageAcceptable(data + image_offset, image_size, entry)) return false;
  }
  return true;
}

bool MetafileAcceptable(const uint8_t* data, std::size_t size) {
  constexpr uint32_t kHeaderRecord = 1;                // EMR_HEADER
  constexpr uint32_t kEnhancedSignature = 0x464D4520;  // " EMF"
  constexpr std::size_t kEnhancedHeaderSize = 88;
  if (size >= kEnhancedHeaderSize && U32(data) == kHeaderRecord &&
      U32(data + 40) == kEnhancedSignature) {
    const uint32_t record_size = U32(data + 4);
    const uint32_t file_size = U32(data + 48);
    const int64_t width =
        int64_t{static_cast<int32_t>(U32(data + 16))} - static_cast<int32_t>(U32(data + 8)) + 1;
    const int64_t height =
        int64_t{static_cast<int32_t>(U32(data + 20))} - static_cast<int32_t>(U32(data + 12)) + 1;
    return record_size >= kEnhancedHeaderSize && record_size <= file_size && file_size <= size &&
           SizeAcceptable(width, height);
  }
  // A Windows metafile, possibly after a 22-byte placeable header.
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr std::size_t kPlaceableSize = 22;
  constexpr std::size_t kHeaderSize = 18;
  const std::size_t start = size >= 4 && U32(data) == kPlaceableKey ? kPlaceableSize : 0;
  if (size < start + kHeaderSize) return false;
  const uint8_t* header = data + start;
  const uint16_t type = U16(header);
  const uint16_t header_words = U16(header + 2);
  const uint64_t words = U32(header + 6);
  return (type == 1 || type == 2) && header_words == kHeaderSize / 2 && words * 2 >= kHeaderSize &&
         words * 2 <= size - start;
}

}  // namespace dorvane::picture
