/*
 * Builds the standard button glyphs from hex-digit art and provides the scaling and transparency
 * steps a glyph button applies to any glyph. GlyphFromArt maps each digit through HexDigit into
 * kPalette to make an opaque 16 x 16 picture. Each of OkGlyph, CancelGlyph and CloseGlyph builds
 * its glyph on its first call and then returns a reference to that same object. A button scales a
 * glyph first and makes it transparent second, so nearest-neighbour sampling keeps the transparent
 * colour exact.
 */
#include "ui/framework/glyphs.h"

#include <stdexcept>
#include <string_view>

namespace dorvane::ui {
namespace {

// Indexed by a digit's value, 0 to 15. Every entry has alpha 0xFF, so glyphs built from art are
// fully opaque.
constexpr uint32_t kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
    0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// A green check mark on olive.
constexpr const char* kOkArt[16] = {
    "3333333333333333", "3333333333333333", "3333333333333223", "3333333333332A23",
    "333333333332A233", "33333333332A2333", "3333333332A23333", "332333332A233333",
    "332A2332A2333333", "3332A22A23333333", "33332AA233333333", "3333322333333333",
    "3333333333333333", "3333333333333333", "3333333333333333", "3333333333333333",
};

// A red cross on silver.
constexpr const char* kCancelArt[16] = {
    "8888888888888888", "8888888888888888", "8888888888888888", "8889988888899888",
    "8888998888998888", "8888899889988888", "8888889999888888", "8888888998888888",
    "8888889999888888", "8888899889988888", "8888998888998888", "8889988888899888",
    "8888888888888888", "8888888888888888", "8888888888888888", "8888888888888888",
};

// A door in its frame with a red arrow leading out, on silver.
constexpr const char* kCloseArt[16] = {
    "8888888888888888", "8800000000008888", "8803333333308888", "8803333333308888",
    "8803333333308888", "8803333333309888", "8803333333309988", "8803339999999998",
    "8803339999999998", "8803333333309988", "8803333333309888", "8803333333308888",
    "880333B333308888", "8803333333308888", "8800000000008888", "8888888888888888",
};

// Only '0'-'9' and upper-case 'A'-'F' are accepted; a lower-case digit throws like any other
// character. The result always lies within kPalette's 16 entries.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("glyph art holds a character that names no colour");
}

}  // namespace

// The parameter type fixes the row count at 16. A row of any other length throws, and the partly
// filled glyph is discarded.
Pixels GlyphFromArt(const char* const (&rows)[16]) {
  Pixels glyph{16, 16, std::vector<uint32_t>(16 * 16)};
  for (int y = 0; y < 16; ++y) {
    const std::string_view row(rows[y]);
    if (row.size() != 16) throw std::invalid_argument("glyph art rows hold 16 digits");
    // Row-major order: pixel (x, y) sits at y * 16 + x.
    for (int x = 0; x < 16; ++x) glyph.argb[y * 16 + x] = kPalette[HexDigit(row[x])];
  }
  return glyph;
}

Pixels WithTransparentBottomLeft(const Pixels& glyph) {
  Pixels result = glyph;
  // An empty glyph is returned unchanged, since it has no bottom-left pixel to read.
  if (glyph.Empty()) return result;
  // The key is the bottom-left pixel's RGB with its alpha cleared; for example, 0xFF808000 gives
  // 0x00808000. Every pixel with the same RGB, whatever its alpha, becomes the key itself: same
  // colour, alpha 0.
  const uint32_t key = glyph.At(0, glyph.height - 1) & 0x00FFFFFFu;
  for (uint32_t& pixel : result.argb) {
    if ((pixel & 0x00FFFFFFu) == key) pixel = key;  // alpha 0
  }
  return result;
}

// Uses nearest-neighbour sampling, with source column = x * source width / target width, rounded
// down. Scaling 16 to 24: x = 1 reads column 0, and x = 23 reads 23 * 16 / 24 = 15. The products
// are computed in 64 bits so that large sizes cannot overflow. A non-positive target size gives an
// empty result, and an equal size gives a plain copy.
Pixels ScaledGlyph(const Pixels& glyph, int width, int height) {
  if (glyph.Empty() || width <= 0 || height <= 0) return {};
  if (width == glyph.width && height == glyph.height) return glyph;
  Pixels scaled{width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    const int from_y = static_cast<int>(static_cast<int64_t>(y) * glyph.height / height);
    for (int x = 0; x < width; ++x) {
      const int from_x = static_cast<int>(static_cast<int64_t>(x) * glyph.width / width);
      scaled.argb[static_cast<std::size_t>(y) * width + x] = glyph.At(from_x, from_y);
    }
  }
  return scaled;
}

// A function-local static is built once, on the first call. If GlyphFromArt throws, construction
// is attempted again on the next call.
const Pixels& OkGlyph() {
  static const Pixels glyph = GlyphFromArt(kOkArt);
  return glyph;
}

const Pixels& CancelGlyph() {
  static const Pixels glyph = GlyphFromArt(kCancelArt);
  return glyph;
}

const Pixels& CloseGlyph() {
  static const Pixels glyph = GlyphFromArt(kCloseArt);
  return glyph;
}

}  // namespace dorvane::ui
