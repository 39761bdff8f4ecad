/*
 * Reads the headers of a bitmap file into a BitmapLayout, checking each offset and size against
 * the file's length, then reads single pixels from the file's bytes through that layout.
 * ParseBitmapFile must return kPlain before BitmapPixel is used on the same bytes, because the
 * pixel reader trusts the layout's offset, stride, palette and masks and checks no bounds of its
 * own. Pixels of 16 and 32 bits go through bit masks, and Channel scales each one to 8 bits;
 * smaller depths index the palette.
 */
#include "ui/picture/bitmap_layout.h"

#include <bit>

namespace dorvane::ui {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr uint32_t kBitFields = 3;     // BI_BITFIELDS
constexpr uint32_t kAlphaBitFields = 6;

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
  // Wider channels keep their top 8 bits: a 10-bit value of 1023 becomes 1023 >> 2 = 255.
  if (width >= 8) return channel >> (width - 8);
  // Repeat the bits so that the largest value becomes 255.
  uint32_t result = 0;
  // A 5-bit channel at its full value 31 takes two passes and becomes 31 << 5 | 31 = 1023; the
  // shift is (12 / 5) * 5 - 8 = 2, so 1023 >> 2 = 255. A 1-bit channel is repeated eight times.
  for (int filled = 0; filled < 8; filled += width) result = (result << width) | channel;
  return result >> ((8 + width - 1) / width * width - 8);
}

bool MasksValid(const std::array<uint32_t, 3>& masks) {
  for (uint32_t mask : masks) {
    if (mask == 0) continue;
    // Each mask must be one run of bits.
    const uint32_t shifted = mask >> std::countr_zero(mask);
    // A run of ones plus one shares no bit with it: 0x1F & 0x20 is 0, while 0b101 & 0b110 is not,
    // so a split mask is refused. A zero mask passes and reads as channel 0.
    if ((shifted & (shifted + 1)) != 0) return false;
  }
  return true;
}

}  // namespace

BitmapFileKind ParseBitmapFile(const uint8_t* data, std::size_t size, BitmapLayout& layout) {
  layout = BitmapLayout{};
  // At least 18 bytes are needed to read the header size stored at offset 14.
  if (size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
    return BitmapFileKind::kInvalid;
  const uint32_t pixel_offset = U32(data + 10);
  const uint32_t header_size = U32(data + kFileHeaderSize);
  const uint8_t* header = data + kFileHeaderSize;
  // Since size is at least 18, size - 14 cannot wrap, and the whole header must lie inside the
  // file.
  if (header_size < kCoreHeaderSize || header_size > size - kFileHeaderSize) {
    return BitmapFileKind::kInvalid;
  }

  int64_t width;
  int64_t height;
  uint16_t planes;
  uint16_t bits;
  uint32_t compression = kUncompressed;
  uint32_t colours_used = 0;
  std::size_t palette_entry_size = 4;
  // The 12-byte core header stores unsigned 16-bit sizes, has no compression field and uses 3-byte
  // palette entries.
  if (header_size == kCoreHeaderSize) {
    width = U16(header + 4);
    height = U16(header + 6);
    planes = U16(header + 8);
    bits = U16(header + 10);
    palette_entry_size = 3;
  } else if (header_size >= kInfoHeaderSize) {
    // The info header's sizes are signed 32-bit; a negative height marks rows stored top first.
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
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || height > INT32_MAX || planes != 1)
    return BitmapFileKind::kInvalid;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return BitmapFileKind::kInvalid;
  }

  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (bits != 16 && bits != 32) return BitmapFileKind::kInvalid;
    // The masks follow a plain info header, or stand inside the larger ones.
    const std::size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
    if (masks_at + 12 > size) return BitmapFileKind::kInvalid;
    layout.masks = {U32(data + masks_at), U32(data + masks_at + 4), U32(data + masks_at + 8)};
    if (!MasksValid(layout.masks)) return BitmapFileKind::kInvalid;
  } else if (compression != kUncompressed) {
    // Other compressions return here, before any palette or pixel size is checked.
    return BitmapFileKind::kNeedsDecoder;
  } else if (bits == 16) {
    layout.masks = {0x7C00, 0x03E0, 0x001F};
  } else if (bits == 24 || bits == 32) {
    layout.masks = {0xFF0000, 0x00FF00, 0x0000FF};
  }

  if (bits <= 8) {
    // A count of zero means the full table for the depth, e.g. 256 entries for 8 bits.
    const uint64_t count = colours_used != 0 ? colours_used : (uint64_t{1} << bits);
    if (count > 256) return BitmapFileKind::kInvalid;
    const uint64_t palette_at = kFileHeaderSize + header_size;
    if (palette_at + count * palette_entry_size > size) return BitmapFileKind::kInvalid;
    // The table always has 1 << bits entries, so every index a pixel can hold is in range; entries
    // past `count` stay 0 (black). The file stores each entry as blue, green, red.
    layout.palette.resize(uint64_t{1} << bits, 0);
    for (uint64_t i = 0; i < count; ++i) {
      const uint8_t* entry = data + palette_at + i * palette_entry_size;
      layout.palette[i] =
          static_cast<uint32_t>(entry[2]) << 16 | static_cast<uint32_t>(entry[1]) << 8 | entry[0];
    }
  }

  // 64-bit arithmetic: a claimed size can never wrap around and pass the check.
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes, so the stride is (72 + 31) / 32 *
  // 4 = 12.
  const uint64_t pixel_bytes = stride * static_cast<uint64_t>(height);
  // pixel_offset <= size is tested before the subtraction, so size - pixel_offset cannot wrap.
  if (pixel_offset < kFileHeaderSize + header_size || pixel_offset > size ||
      pixel_bytes > size - pixel_offset) {
    return BitmapFileKind::kInvalid;
  }
  layout.width = static_cast<int32_t>(width);
  layout.height = static_cast<int32_t>(height);
  layout.bits_per_pixel = bits;
  layout.pixel_offset = pixel_offset;
  layout.stride = static_cast<std::size_t>(stride);
  return BitmapFileKind::kPlain;
}

uint32_t BitmapPixel(const uint8_t* data, const BitmapLayout& layout, int32_t x, int32_t y) {
  // Bottom-up files store the last row first, so y = 0 reads file row height - 1.
  const int32_t row = layout.top_down ? y : layout.height - 1 - y;
  const uint8_t* line = data + layout.pixel_offset + static_cast<std::size_t>(row) * layout.stride;
  switch (layout.bits_per_pixel) {
    case 1:
      // The leftmost pixel is the high bit: x = 10 reads byte 1, bit 5.
      return layout.palette[(line[x >> 3] >> (7 - (x & 7))) & 1];
    case 4:
      // Even columns take the high nibble.
      return layout.palette[(line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
    case 8:
      return layout.palette[line[x]];
    case 24: {
      const uint8_t* p = line + static_cast<std::size_t>(x) * 3;
      // The file stores blue, green, red.
      return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    default: {
      const uint32_t value = layout.bits_per_pixel == 16
                                 ? U16(line + static_cast<std::size_t>(x) * 2)
                                 : U32(line + static_cast<std::size_t>(x) * 4);
      return Channel(value, layout.masks[0]) << 16 | Channel(value, layout.masks[1]) << 8 |
             Channel(value, layout.masks[2]);
    }
  }
}

}  // namespace dorvane::ui
