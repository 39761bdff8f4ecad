/*
 * Checks an icon file or a metafile before a system decoder sees it, reading only the header
 * fields those decoders rely on. IconFileAcceptable walks the directory and hands each entry's
 * bytes to IconImageAcceptable. That function accepts either a PNG whose header size fits the
 * entry, or a bitmap whose header, colour table, image rows and mask rows all lie within the
 * entry's stated length. MetafileAcceptable tries the enhanced header first and otherwise falls
 * back to the older format, which may follow a placeable header. A length check comes before every
 * read, and the functions share no state.
 */
#include "picture/decoder_input.h"

#include <cstring>

#include "picture/byte_order.h"
#include "picture/limits.h"

namespace dorvane::picture {
namespace {

bool SizeAcceptable(int64_t width, int64_t height) {
  // Divided rather than multiplied: a header's two 32-bit numbers multiplied may not fit.
  return width > 0 && height > 0 && width <= kMaxPicturePixels / height;
}

// The size an image of an icon may have: what its directory entry says, at most 256 x 256 (the
// entry's byte 0). The decoders show the image in full, whatever the entry says.
bool WithinIconEntry(int64_t width, int64_t height, const uint8_t* entry) {
  // A zero byte in the entry stands for 256, so an entry reading 0 x 32 allows 256 x 32.
  const int64_t entry_width = entry[0] == 0 ? 256 : entry[0];
  const int64_t entry_height = entry[1] == 0 ? 256 : entry[1];
  return width > 0 && height > 0 && width <= entry_width && height <= entry_height;
}

// One image of an icon file, of the size its directory `entry` says.
bool IconImageAcceptable(const uint8_t* image, std::size_t size, const uint8_t* entry) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(image, kPngSignature, 8) == 0) {
    // The first chunk is the image header: its width and height.
    return size >= 24 && std::memcmp(image + 12, "IHDR", 4) == 0 &&
           WithinIconEntry(BigEndian(image + 16, 4), BigEndian(image + 20, 4), entry);
  }
  // A bitmap header is at least 40 bytes, and every field read below lies within those bytes.
  if (size < 40) return false;
  const uint32_t header_size = LittleEndian(image, 4);
  if (header_size < 40 || header_size > size) return false;
  const int64_t width = static_cast<int32_t>(LittleEndian(image + 4, 4));
  const int64_t double_height =
      static_cast<int32_t>(LittleEndian(image + 8, 4));  // the image and its mask
  const uint32_t planes = LittleEndian(image + 12, 2);
  const uint32_t bits = LittleEndian(image + 14, 2);
  const uint32_t compression = LittleEndian(image + 16, 4);
  const uint32_t colours_used = LittleEndian(image + 32, 4);
  // The stored height covers the colour image and the 1-bit mask stacked together, so a 32 x 32
  // icon stores 64.
  const int64_t height = double_height / 2;
  if (!WithinIconEntry(width, height, entry) || planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // At 8 bits a pixel or fewer, the colour table has colours_used entries, or 2^bits when that
  // field is 0 (256 for 8 bits). Wider pixels have no table.
  const uint64_t colours = bits <= 8 ? (colours_used != 0 ? colours_used : 1u << bits) : 0;
  if (colours > 256) return false;
  // Rows are padded to 4 bytes: a width of 48 at 4 bits gives (192 + 31) / 32 * 4 = 24 bytes, and
  // its 1-bit mask row gives (48 + 31) / 32 * 4 = 8.
  const uint64_t image_stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t mask_stride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
  const uint64_t needed =
      header_size + colours * 4 + (image_stride + mask_stride) * static_cast<uint64_t>(height);
  return needed <= size;
}

}  // namespace

bool IconFileAcceptable(const uint8_t* data, std::size_t size) {
  if (size < 6 || LittleEndian(data, 2) != 0 || LittleEndian(data + 2, 2) != 1) return false;
  const uint32_t count = LittleEndian(data + 4, 2);
  // The comparison is done in 64 bits and against size - 6, after size >= 6 is known, so that
  // count 16-byte entries fit after the 6-byte header.
  if (count == 0 || size - 6 < uint64_t{count} * 16) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + 6 + std::size_t{i} * 16;
    const uint32_t image_size = LittleEndian(entry + 8, 4);
    const uint32_t image_offset = LittleEndian(entry + 12, 4);
    // Written as a subtraction so that offset + size cannot wrap.
    if (image_offset > size || image_size > size - image_offset) return false;
    if (!IconImageAcceptable(data + image_offset, image_size, entry)) return false;
  }
  return true;
}

bool MetafileAcceptable(const uint8_t* data, std::size_t size) {
  constexpr uint32_t kHeaderRecord = 1;                // EMR_HEADER
  constexpr uint32_t kEnhancedSignature = 0x464D4520;  // " EMF"
  constexpr std::size_t kEnhancedHeaderSize = 88;
  if (size >= kEnhancedHeaderSize && LittleEndian(data, 4) == kHeaderRecord &&
      LittleEndian(data + 40, 4) == kEnhancedSignature) {
    const uint32_t record_size = LittleEndian(data + 4, 4);
    const uint32_t file_size = LittleEndian(data + 48, 4);
    // The bounds are read as signed 32-bit values and subtracted in 64 bits, so a frame from 0 to
    // 99 is 100 wide.
    const int64_t width = int64_t{static_cast<int32_t>(LittleEndian(data + 16, 4))} -
                          static_cast<int32_t>(LittleEndian(data + 8, 4)) + 1;
    const int64_t height = int64_t{static_cast<int32_t>(LittleEndian(data + 20, 4))} -
                           static_cast<int32_t>(LittleEndian(data + 12, 4)) + 1;
    return record_size >= kEnhancedHeaderSize && record_size <= file_size && file_size <= size &&
           SizeAcceptable(width, height);
  }
  // A Windows metafile, possibly after a 22-byte placeable header.
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr std::size_t kPlaceableSize = 22;
  constexpr std::size_t kHeaderSize = 18;
  const std::size_t start =
      size >= 4 && LittleEndian(data, 4) == kPlaceableKey ? kPlaceableSize : 0;
  if (size < start + kHeaderSize) return false;
  const uint8_t* header = data + start;
  const uint32_t type = LittleEndian(header, 2);
  const uint32_t header_words = LittleEndian(header + 2, 2);
  const uint64_t words = LittleEndian(header + 6, 4);
  // The header's own size field, in 16-bit words, must be 9. The file's word count must cover at
  // least the header and no more than the bytes after start.
  return (type == 1 || type == 2) && header_words == kHeaderSize / 2 && words * 2 >= kHeaderSize &&
         words * 2 <= size - start;
}

}  // namespace dorvane::picture
