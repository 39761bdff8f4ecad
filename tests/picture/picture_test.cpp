#include "ui/picture/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "core/errors.h"
#include "tests/support/temp_dir.h"

namespace dorvane::ui {
namespace {

using Pixels = std::vector<uint32_t>;  // 0x00RRGGBB, rows from the top

void Put16(std::string& s, std::size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A bitmap file of `bits` per pixel holding `pixels` (w x h), with an info header, a palette of the
// distinct colours for 8 bits and less, and bottom-up rows unless `top_down`.
std::string MakeBitmap(int32_t w, int32_t h, const Pixels& pixels, uint16_t bits,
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

Pixels Draw(const TPicture& picture, int32_t w, int32_t h) {
  Pixels out(static_cast<std::size_t>(w) * h, 0xDEADBEEF);
  picture.StretchDraw(w, h, out.data(), static_cast<std::size_t>(w));
  return out;
}

// Colours every format holds exactly (5-bit channels included).
const Pixels kQuad = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF00FF};  // 3 x 2
const Pixels kTwoColours = {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};

struct FormatCase {
  const char* name;
  uint16_t bits;
  bool top_down;
  bool bitfields;
  const Pixels* pixels;
};

class BitmapFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BitmapFormatTest, ReadsEveryPlainFormatPixelForPixel) {
  const FormatCase& c = GetParam();
  test::TempDir dir;
  const std::string path =
      dir.Write("p.BMP", MakeBitmap(3, 2, *c.pixels, c.bits, c.top_down, c.bitfields));
  TPicture picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(Draw(picture, 3, 2), *c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFormatTest,
                         ::testing::Values(FormatCase{"Mono", 1, false, false, &kTwoColours},
                                           FormatCase{"Palette4", 4, false, false, &kQuad},
                                           FormatCase{"Palette8", 8, false, false, &kQuad},
                                           FormatCase{"Rgb555", 16, false, false, &kQuad},
                                           FormatCase{"Rgb565", 16, false, true, &kQuad},
                                           FormatCase{"Rgb24", 24, false, false, &kQuad},
                                           FormatCase{"Rgb24TopDown", 24, true, false, &kQuad},
                                           FormatCase{"Rgb32", 32, false, false, &kQuad},
                                           FormatCase{"Rgb32Masks", 32, false, true, &kQuad}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StretchDraw, DropsAndRepeatsRowsAndColumns) {
  test::TempDir dir;
  TPicture picture;
  picture.LoadFromFile(dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24)));
  EXPECT_EQ(Draw(picture, 6, 2),
            (Pixels{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF,
                    0x000000, 0x000000, 0xFF00FF, 0xFF00FF}));
  EXPECT_EQ(Draw(picture, 2, 1), (Pixels{0xFF0000, 0x00FF00}));
  EXPECT_EQ(Draw(picture, 0, 5), Pixels{});
}

std::string ErrorOf(TPicture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(LoadFromFile, FailuresKeepThePictureReadBefore) {
  test::TempDir dir;
  TPicture picture;
  picture.LoadFromFile(dir.Write("good.bmp", MakeBitmap(3, 2, kQuad, 24)));

  std::string huge = MakeBitmap(3, 2, kQuad, 24);
  Put32(huge, 18, 60000);  // claims 60000 x 60000 pixels in a file of a few bytes
  Put32(huge, 22, 60000);
  std::string truncated = MakeBitmap(3, 2, kQuad, 24);
  truncated.resize(truncated.size() - 1);
  std::string no_planes = MakeBitmap(3, 2, kQuad, 24);
  Put16(no_planes, 26, 0);

  for (const std::string& bad :
       {std::string("BM"), std::string("not a bitmap at all....."), huge, truncated, no_planes}) {
    EXPECT_EQ(ErrorOf(picture, dir.Write("bad.bmp", bad)), "Bitmap image is not valid");
  }
  const std::string missing = dir.Path() + "missing.bmp";
  EXPECT_EQ(ErrorOf(picture, missing).rfind("Cannot open file \"" + missing + "\". ", 0), 0u);
  EXPECT_EQ(ErrorOf(picture, dir.Write("picture.Png")), "Unknown picture file extension (.Png)");
  EXPECT_EQ(ErrorOf(picture, dir.Write("noextension")), "Unknown picture file extension (.)");

  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(Draw(picture, 3, 2), kQuad);
}

TEST(LoadFromFile, ZeroLengthFileIsAnEmptyPicture) {
  test::TempDir dir;
  TPicture picture;
  picture.LoadFromFile(dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24)));
  picture.LoadFromFile(dir.Write("empty.bmp", ""));
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
}

#ifndef _WIN32
TEST(LoadFromFile, AFileThatShrinksWhileItsPictureIsHeldDrawsZerosInsteadOfCrashing) {
  test::TempDir dir;
  const std::string path = dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24));
  TPicture picture;
  picture.LoadFromFile(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();  // another program empties it
  EXPECT_EQ(Draw(picture, 3, 2), Pixels(6, 0));
  EXPECT_EQ(picture.Width(), 3);
}
#endif

TEST(LoadFromFile, CompressedBitmapsGoToTheSystemDecoder) {
  // 2 x 2, 8 bits, run-length encoded: red red / blue blue (bottom-up).
  std::string file = MakeBitmap(2, 2, {0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}, 8);
  const std::size_t pixels_at = 14 + 40 + 2 * 4;
  file.resize(pixels_at);
  Put32(file, 30, 1);                                                   // BI_RLE8
  file += std::string("\x02\x01\x00\x00\x02\x00\x00\x00\x00\x01", 10);  // runs, line ends, end
  Put32(file, 2, static_cast<uint32_t>(file.size()));
  test::TempDir dir;
  TPicture picture;
  picture.LoadFromFile(dir.Write("rle.bmp", file));
  EXPECT_EQ(Draw(picture, 2, 2), (Pixels{0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}));
}

}  // namespace
}  // namespace dorvane::ui
