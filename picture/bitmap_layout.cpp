/*
 * Parses a BMP file's headers into a BitmapLayout and reads colours from the uncompressed rows it
 * describes. ParseBitmapFile checks each header field against the file size and fills in offset,
 * stride, palette and masks. BitmapPixel and BitmapRow then index rows through that layout: they
 * turn bottom-up storage into rows counted from the top and expand palette indices or bit-field
 * channels to 0x00RRGGBB. The readers do no bounds checks of their own, so callers must pass
 * coordinates inside a layout the parser accepted.
 */
#include "picture/bitmap_layout.h"

#include <algorithm>
#include <bit>

namespace dorvane::picture {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kRunLength8 = 1;    // BI_RLE8
constexpr uint32_t kRunLength4 = 2;    // BI_RLE4
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS
constexpr uint32_t kJpeg = 4;          // BI_JPEG
constexpr uint32_t kPng = 5;           // BI_PNG
constexpr uint32_t kAlphaBitFields = 6;

// BMP stores its numbers little-endian; the caller has checked that the bytes lie inside the file.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Scales a masked channel to 8 bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  uint32_t channel = (value & mask) >> shift;
  // A channel wider than 8 bits keeps its top 8 bits; a 10-bit channel drops its low two.
  if (width >= 8) return channel >> (width - 8);
  // Repeat the bits so that the largest value becomes 255.
  uint32_t result = 0;
  // Worked example for mask 0x001F (width 5) with channel 31: the loop gives 31<<5|31 = 1023, the
  // shift is 12/5*5-8 = 2, and 1023>>2 = 255. Channel 16 gives 528>>2 = 132.
  for (int filled = 0; filled < 8; filled += width) result = (result << width) | channel;
  return result >> ((8 + width - 1) / width * width - 8);
}

bool MasksValid(const std::array<uint32_t, 3>& masks) {
  for (uint32_t mask : masks) {
    if (mask == 0) continue;
    // Each mask must be one run of bits.
    const uint32_t shifted = mask >> std::countr_zero(mask);
    // Adding 1 to a single run carries past its top bit: 0b0111+1 = 0b1000 shares no bit with it.
    // A gap such as 0b0101+1 = 0b0110 shares bit 2 and is rejected.
    if ((shifted & (shifted + 1)) != 0) return false;
  }
  return true;
}

}  // namespace

BitmapFileKind ParseBitmapFile(const uint8_t* data, std::size_t size, BitmapLayout& layout) {
  // Cleared first so that an early kInvalid leaves nothing from an earlier file.
  layout = BitmapLayout{};
  // The 4 extra bytes are the header-size field read next.
  if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
    return BitmapFileKind::kInvalid;
  const uint32_t pixel_offset = U32(data + 10);
  const uint32_t header_size = U32(data + kFileHeaderSize);
  const uint8_t* header = data + kFileHeaderSize;
  // The subtraction cannot underflow after the size check above; a header longer than the rest of
  // the file is rejected.
  if (header_size < kCoreHeaderSize || header_size > size - kFileHeaderSize) {
    return BitmapFileKind::kInvalid;
  }
  const uint64_t header_end = kFileHeaderSize + uint64_t{header_size};

  int64_t width;
  int64_t height;
  uint16_t planes;
  uint16_t bits;
  uint32_t compression = kUncompressed;
  uint32_t colours_used = 0;
  std::size_t palette_entry_size = 4;
  // The 12-byte core header has unsigned 16-bit dimensions and 3-byte palette entries. Headers of
  // 40 bytes or more share the info layout for the fields read here, so sizes 13 to 39 are
  // rejected.
  if (header_size == kCoreHeaderSize) {
    width = U16(header + 4);
    height = U16(header + 6);
    planes = U16(header + 8);
    bits = U16(header + 10);
    palette_entry_size = 3;
  } else if (header_size >= kInfoHeaderSize) {
    width = static_cast<int32_t>(U32(header + 4));
    height = static_cast<int32_t>(U32(header + 8));
    planes = U16(header + 12);
    bits = U16(header + 14);
    compression = U32(header + 16);
    colours_used = U32(header + 32);
  } else {
    return BitmapFileKind::kInvalid;
  }

  layout.top_down = height < 0;
  // Negated in 64 bits: a stored INT32_MIN becomes 2^31 and fails the check below instead of
  // overflowing.
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || height > INT32_MAX || planes != 1)
    return BitmapFileKind::kInvalid;
  // The pixels must start after the headers and palette area and no later than the file's end.
  if (pixel_offset < header_end || pixel_offset > size) return BitmapFileKind::kInvalid;

  BitmapFileKind kind = BitmapFileKind::kPlain;
  switch (compression) {
    case kUncompressed:
      if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return BitmapFileKind::kInvalid;
      }
      // Uncompressed 16 bits means 5-5-5 and 24 or 32 bits mean 8-8-8. Palette depths leave the
      // masks zero.
      if (bits == 16) layout.masks = {0x7C00, 0x03E0, 0x001F};
      if (bits == 24 || bits == 32) layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
      break;
    case kBitFields:
    case kAlphaBitFields: {
      if (bits != 16 && bits != 32) return BitmapFileKind::kInvalid;
      // The masks follow a plain info header, or stand inside the larger ones.
      const std::size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
      if (masks_at + 12 > size) return BitmapFileKind::kInvalid;
      layout.masks = {U32(data + masks_at), U32(data + masks_at + 4), U32(data + masks_at + 8)};
      if (!MasksValid(layout.masks)) return BitmapFileKind::kInvalid;
      break;
    }
    case kRunLength8:
    case kRunLength4:
      // Run-length rows are stored bottom-up only.
      if (bits != (compression == kRunLength8 ? 8 : 4) || layout.top_down)
        return BitmapFileKind::kInvalid;
      // Both sides are below 2^31, so the product fits in 64 bits.
      if (width * height > kMaxPicturePixels) return BitmapFileKind::kInvalid;
      kind = BitmapFileKind::kRunLength;
      break;
    case kJpeg:
    case kPng:
      // The system's decoder reads the header and the colour table it declares, in front of the
      // embedded picture: both must lie inside the file.
      if (width * height > kMaxPicturePixels ||
          header_end + uint64_t{colours_used} * 4 > pixel_offset || pixel_offset >= size) {
        return BitmapFileKind::kInvalid;
      }
      return BitmapFileKind::kNeedsDecoder;
    default:
      return BitmapFileKind::kInvalid;
  }

  if (bits <= 8) {
    const uint64_t addressable = uint64_t{1} << bits;
    // A count of zero means the full 2^bits entries. With 4 bits and 20 declared, 16 entries are
    // read; any declared count above 256 is refused.
    const uint64_t declared = colours_used != 0 ? colours_used : addressable;
    if (declared > 256) return BitmapFileKind::kInvalid;
    // Entries beyond what the pixels can address are never used.
    const uint64_t count = declared < addressable ? declared : addressable;
    if (header_end + count * palette_entry_size > size) return BitmapFileKind::kInvalid;
    // Entries past `count` stay black, so every index the pixels can hold stays inside the vector.
    layout.palette.assign(addressable, 0);
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* entry = data + header_end + i * palette_entry_size;
      layout.palette[i] =
          static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[1]) << 8 | entry[0];
    }
  }

  // 64-bit arithmetic: a claimed size can never wrap around and pass the check.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  // Only plain pixels lie in the file; run-length rows are decoded later, so this stride describes
  // the decoded rows.
  if (kind == BitmapFileKind::kPlain &&
      stride * static_cast<uint64_t>(height) > size - pixel_offset)
    return BitmapFileKind::kInvalid;
  layout.width = static_cast<int32_t>(width);
  layout.height = static_cast<int32_t>(height);
  layout.bits_per_pixel = bits;
  layout.pixel_offset = pixel_offset;
  layout.stride = static_cast<std::size_t>(stride);
  return kind;
}

uint32_t BitmapPixel(const uint8_t* data, const BitmapLayout& layout, int32_t x, int32_t y) {
  // Bottom-up files store row 0 last: with a height of 100, y = 0 reads stored row 99.
  const int32_t row = layout.top_down ? y : layout.height - 1 - y;
  const uint8_t* line = data + layout.pixel_offset + static_cast<std::size_t>(row) * layout.stride;
  switch (layout.bits_per_pixel) {
    case 1:
      // The leftmost pixel is in the high bit: x = 10 reads byte 1, shifted right by 5.
      return layout.palette[(line[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      // Even columns take the high nibble.
      return layout.palette[(line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
      return layout.palette[line[x]];
    case 24: {
      const uint8_t* p = line + static_cast<std::size_t>(x) * 3;
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    // Handles 16 and 32 bits through the masks the parser set.
    default: {
      const uint32_t value = layout.bits_per_pixel == 16
                                 ? U16(line + static_cast<std::size_t>(x) * 2)
                                 : U32(line + static_cast<std::size_t>(x) * 4);
      return Channel(value, layout.masks[0]) << 16 | Channel(value, layout.masks[1]) << 8 |
             Channel(value, layout.masks[2]);
    }
  }
}

void BitmapRow(const uint8_t* data, const BitmapLayout& layout, int32_t y, int32_t left,
               int32_t count, uint32_t* out) {
  const int32_t row = layout.top_down ? y : layout.height - 1 - y;
  const uint8_t* line = data + layout.pixel_offset + static_cast<std::size_t>(row) * layout.stride;
  if (layout.bits_per_pixel == 24) {
    // The common case, and the one that makes large pictures: three bytes, blue first.
    const uint8_t* p = line + static_cast<std::size_t>(left) * 3;
    for (int32_t x = 0; x < count; ++x, p += 3) {
      out[x] = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    return;
  }
  // Other depths fall back to one BitmapPixel call per column.
  for (int32_t x = 0; x < count; ++x) out[x] = BitmapPixel(data, layout, left + x, y);
}

}  // namespace dorvane::picture
