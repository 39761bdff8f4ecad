#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/limits.h"

namespace dorvane::picture {

// Where the pixels of a bitmap file lie and how to read one, so that the picture can stay in memory
// exactly as the file stores it.
struct BitmapLayout {
  int32_t width = 0;
  int32_t height = 0;  // always positive; `top_down` tells the row order
  bool top_down = false;
  uint16_t bits_per_pixel = 0;
  std::size_t pixel_offset = 0;     // for run-length bitmaps: where the coded stream starts
  std::size_t stride = 0;           // bytes per row (of the decoded rows), padded to 4
  std::vector<uint32_t> palette;    // 0x00RRGGBB, 1 << bits entries for 1, 4 and 8 bits per pixel
  std::array<uint32_t, 3> masks{};  // red, green, blue for 16 and 32 bits per pixel
};

enum class BitmapFileKind {
  kPlain,         // uncompressed: `layout` is filled in and the pixels lie in the file
  kRunLength,     // 4- or 8-bit run-length coded: `layout` is filled in, see DecodeRunLength
  kNeedsDecoder,  // a valid header of a kind left to the system's decoder (JPEG or PNG inside)
  kInvalid,       // not a bitmap, or its header contradicts the file
};

// Reads the headers of a bitmap file. Every field is checked against the file's length before it is
// trusted: a header, palette, mask or pixel array that would reach past the end of the file, a
// dimension, plane count, bit count or compression kind out of range, or a run-length picture of
// more than kMaxPicturePixels make it kInvalid. A palette that claims more entries than the bit
// count can address is read up to what the pixels can use.
BitmapFileKind ParseBitmapFile(const uint8_t* data, std::size_t size, BitmapLayout& layout);

// The colour (0x00RRGGBB) of the pixel at column x, row y (row 0 at the top) of uncompressed rows
// that lie `layout.pixel_offset` bytes after `data`.
uint32_t BitmapPixel(const uint8_t* data, const BitmapLayout& layout, int32_t x, int32_t y);

// The `count` pixels of row y from column `left` (all within the picture), as BitmapPixel reads
// them, in one pass over the row.
void BitmapRow(const uint8_t* data, const BitmapLayout& layout, int32_t y, int32_t left,
               int32_t count, uint32_t* out);

}  // namespace dorvane::picture
