#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorvane::ui {

// Where the pixels of a plain (uncompressed) bitmap file lie and how to read one, so that the
// picture can stay in memory exactly as the file stores it.
struct BitmapLayout {
  int32_t width = 0;
  int32_t height = 0;  // always positive; `top_down` tells the row order
  bool top_down = false;
  uint16_t bits_per_pixel = 0;
  std::size_t pixel_offset = 0;
  std::size_t stride = 0;           // bytes per row, padded to 4
  std::vector<uint32_t> palette;    // 0x00RRGGBB, for 1, 4 and 8 bits per pixel
  std::array<uint32_t, 3> masks{};  // red, green, blue for 16 and 32 bits per pixel
};

enum class BitmapFileKind {
  kPlain,         // the program reads it itself: `layout` is filled in
  kNeedsDecoder,  // a valid header of a kind left to the system's decoder (compressed bitmaps)
  kInvalid,       // not a bitmap, or its header contradicts the file
};

// Reads the headers of a bitmap file. Every size is checked against the file's length before it is
// trusted, so a header that claims more pixels than the file holds is kInvalid.
BitmapFileKind ParseBitmapFile(const uint8_t* data, std::size_t size, BitmapLayout& layout);

// The colour (0x00RRGGBB) of the pixel at column x, row y (row 0 at the top) of a plain bitmap.
uint32_t BitmapPixel(const uint8_t* data, const BitmapLayout& layout, int32_t x, int32_t y);

}  // namespace dorvane::ui
