#pragma once

// Bitmap files written byte by byte for the picture tests.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture.h"

namespace dorvane::picture {

using Pixels = std::vector<uint32_t>;  // 0x00RRGGBB, rows from the top

// Little-endian values written over the bytes at `at` (which must lie in `s`).
inline void Put16(std::string& s, std::size_t at, uint32_t v) {
  const char bytes[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  s.replace(at, 2, bytes, 2);
}
inline void Put32(std::string& s, std::size_t at, uint32_t v) {
  const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8),
                         static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
  s.replace(at, 4, bytes, 4);
}

// A bitmap file of `bits` per pixel holding `pixels` (w x h), with an info header, a palette of the
// distinct colours for 8 bits and less, and bottom-up rows unless `top_down`.
inline std::string MakeBitmap(int32_t w, int32_t h, const Pixels& pixels, uint16_t bits,
                              bool top_down = false, bool bitfields = false) {
  std::vector<uint32_t> palette;
  if (bits <= 8) {
    for (uint32_t p : pixels) {
      if (std::find(palette.begin(), palette.end(), p) == palette.end()) palette.push_back(p);
    }
  }
  const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  const std::size_t header_end = 14 + 40 + (bitfields ? 12 : 0) + palette.size() * 4;
  std::string file(header_end + stride * h, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  Put32(file, 10, static_cast<uint32_t>(header_end));
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<uint32_t>(w));
  Put32(file, 22, static_cast<uint32_t>(top_down ? -h : h));
  Put16(file, 26, 1);
  Put16(file, 28, bits);
  Put32(file, 30, bitfields ? 3 : 0);
  Put32(file, 46, static_cast<uint32_t>(palette.size()));
  std::size_t at = 54;
  if (bitfields) {  // 5-6-5 for 16 bits, 8-8-8 for 32
    const bool wide = bits == 32;
    Put32(file, at, wide ? 0xFF0000 : 0xF800);
    Put32(file, at + 4, wide ? 0x00FF00 : 0x07E0);
    Put32(file, at + 8, wide ? 0x0000FF : 0x001F);
    at += 12;
  }
  for (uint32_t colour : palette) Put32(file, at, colour), at += 4;
  for (int32_t y = 0; y < h; ++y) {
    const std::size_t row =
        header_end + stride * static_cast<std::size_t>(top_down ? y : h - 1 - y);
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
      const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
      if (bits <= 8) {
        const auto index =
            static_cast<uint32_t>(std::find(palette.begin(), palette.end(), p) - palette.begin());
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        file[row + bit / 8] = static_cast<char>(static_cast<uint8_t>(file[row + bit / 8]) |
                                                index << (8 - bits - bit % 8));
      } else if (bits == 16) {
        Put16(file, row + x * 2,
              bitfields ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                        : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
      } else if (bits == 24) {
        file[row + x * 3] = static_cast<char>(b);
        file[row + x * 3 + 1] = static_cast<char>(g);
        file[row + x * 3 + 2] = static_cast<char>(r);
      } else {
        Put32(file, row + x * 4, p);
      }
    }
  }
  return file;
}

// A run-length bitmap (`bits` 4 or 8) of w x h pixels with an info header, `palette` and the coded
// `stream`.
inline std::string MakeRunLength(int32_t w, int32_t h, uint16_t bits,
                                 const std::vector<uint32_t>& palette, const std::string& stream) {
  const std::size_t header_end = 14 + 40 + palette.size() * 4;
  std::string file(header_end, '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<uint32_t>(header_end + stream.size()));
  Put32(file, 10, static_cast<uint32_t>(header_end));
  Put32(file, 14, 40);
  Put32(file, 18, static_cast<uint32_t>(w));
  Put32(file, 22, static_cast<uint32_t>(h));
  Put16(file, 26, 1);
  Put16(file, 28, bits);
  Put32(file, 30, bits == 8 ? 1 : 2);  // BI_RLE8, BI_RLE4
  Put32(file, 46, static_cast<uint32_t>(palette.size()));
  for (std::size_t i = 0; i < palette.size(); ++i) Put32(file, 54 + i * 4, palette[i]);
  return file + stream;
}

// Draws the whole picture at w x h; pixels the draw leaves alone stay 0xDEADBEEF.
inline Pixels Draw(const Picture& picture, int32_t w, int32_t h) {
  Pixels out(static_cast<std::size_t>(w) * h, 0xDEADBEEF);
  picture.StretchDraw(w, h, out.data(), static_cast<std::size_t>(w));
  return out;
}

}  // namespace dorvane::picture
