#include "picture/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "tests/picture/bitmap_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::picture {
namespace {

// Colours every format holds exactly (5-bit channels included).
const Pixels kQuad = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFF00FF};  // 3 x 2
const Pixels kTwoColours = {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};

Pixels Smooth(const Picture& picture, int32_t w, int32_t h) {
  Pixels out(static_cast<std::size_t>(w) * h, 0xDEADBEEF);
  picture.SmoothDraw(w, h, out.data(), static_cast<std::size_t>(w));
  return out;
}

// A w x h picture whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::string Painted(int32_t w, int32_t h, Colour colour) {
  Pixels pixels(static_cast<std::size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = colour(x, y);
  }
  return MakeBitmap(w, h, pixels, 24);
}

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
  Picture picture;
  picture.LoadFromFile(path);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 2);
  EXPECT_EQ(Draw(picture, 3, 2), *c.pixels);
  EXPECT_EQ(Smooth(picture, 3, 2), *c.pixels);  // at its own size, the pixels themselves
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
  Picture picture;
  picture.LoadFromFile(dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24)));
  EXPECT_EQ(Draw(picture, 6, 2),
            (Pixels{0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF,
                    0x000000, 0x000000, 0xFF00FF, 0xFF00FF}));
  EXPECT_EQ(Draw(picture, 2, 1), (Pixels{0xFF0000, 0x00FF00}));
  EXPECT_EQ(Draw(picture, 0, 5), Pixels{});
}

// A row at a time, any part of it: the same pixels as the whole drawing.
TEST(StretchDraw, ARowAtATimeDrawsTheSame) {
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24)));
  for (const auto& [w, h] : {std::pair{6, 2}, std::pair{2, 1}, std::pair{7, 5}, std::pair{3, 2}}) {
    const Pixels whole = Draw(picture, w, h);
    for (int32_t y = 0; y < h; ++y) {
      Pixels row(static_cast<std::size_t>(w - 1), 0xDEADBEEF);
      picture.StretchDrawRow(w, h, y, 1, w - 1, row.data());
      EXPECT_EQ(row, Pixels(whole.begin() + y * w + 1, whole.begin() + (y + 1) * w))
          << w << "x" << h << " row " << y;
    }
  }
}

std::string ErrorOf(Picture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const Error& error) {
    return error.what();
  }
  return "no error";
}

TEST(LoadFromFile, FailuresKeepThePictureReadBefore) {
  test::TempDir dir;
  Picture picture;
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
  EXPECT_EQ(ErrorOf(picture, dir.Write("picture.Pcx")), "Unknown picture file extension (.Pcx)");
  EXPECT_EQ(ErrorOf(picture, dir.Write("noextension")), "Unknown picture file extension (.)");

  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(Draw(picture, 3, 2), kQuad);
}

TEST(LoadFromFile, ZeroLengthFileIsAnEmptyPicture) {
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24)));
  picture.LoadFromFile(dir.Write("empty.bmp", ""));
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
}

#ifndef _WIN32
TEST(LoadFromFile, AFileThatShrinksWhileItsPictureIsHeldDrawsZerosInsteadOfCrashing) {
  test::TempDir dir;
  const std::string path = dir.Write("p.bmp", MakeBitmap(3, 2, kQuad, 24));
  Picture picture;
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
  Picture picture;
  picture.LoadFromFile(dir.Write("rle.bmp", file));
  EXPECT_EQ(Draw(picture, 2, 2), (Pixels{0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000}));
}

// Smooth drawing averages what each pixel covers: one-pixel stripes become their grey, where
// dropping columns keeps them hard black or white.
TEST(SmoothDraw, AveragesThePixelsEachOneCovers) {
  test::TempDir dir;
  Picture picture;
  picture.LoadFromFile(dir.Write("stripes.bmp", Painted(64, 4, [](int32_t x, int32_t) {
                                   return x % 2 == 0 ? 0xFFFFFFu : 0x000000u;
                                 })));
  for (const uint32_t pixel : Smooth(picture, 8, 1)) {
    EXPECT_TRUE(pixel == 0x808080u || pixel == 0x7F7F7Fu) << std::hex << pixel;
  }
  for (const uint32_t pixel : Draw(picture, 8, 1)) EXPECT_EQ(pixel, 0xFFFFFFu);
}

// A picture many times the area is averaged once into a smaller copy that later drawings reuse:
// they still show this picture at their own size, and a picture read anew is drawn afresh.
TEST(SmoothDraw, RedrawsAtOtherSizesAndAfterAnotherPictureAreRight) {
  test::TempDir dir;
  // Red over lime on the left, blue on the right: a picture turned or mirrored shows it.
  const auto halves = [](int32_t x, int32_t y) {
    return x >= 256 ? 0x0000FFu : y < 192 ? 0xFF0000u : 0x00FF00u;
  };
  Picture picture;
  picture.LoadFromFile(dir.Write("halves.bmp", Painted(512, 384, halves)));
  for (const auto& [w, h] : {std::pair{32, 24}, {40, 30}, {50, 37}, {16, 12}, {32, 24}}) {
    SCOPED_TRACE(w);
    const Pixels drawn = Smooth(picture, w, h);
    Picture fresh;
    fresh.LoadFromFile(dir.Write("halves.bmp", Painted(512, 384, halves)));
    EXPECT_EQ(drawn, Smooth(fresh, w, h));
    EXPECT_EQ(drawn[0], 0xFF0000u);
    EXPECT_EQ(drawn[static_cast<std::size_t>(h - 1) * w], 0x00FF00u);
    for (int32_t y = 0; y < h; ++y) {
      EXPECT_EQ(drawn[static_cast<std::size_t>(y) * w + w - 1], 0x0000FFu);
    }
  }
  picture.LoadFromFile(
      dir.Write("green.bmp", Painted(512, 384, [](int32_t, int32_t) { return 0x00FF00u; })));
  for (const uint32_t pixel : Smooth(picture, 32, 24)) EXPECT_EQ(pixel, 0x00FF00u);
}

// The layouts averaged straight from the file's rows draw the same as one another, read from a
// file or from bytes in memory, down to the reduced copy that later drawings reuse.
TEST(SmoothDraw, EveryWholeByteLayoutDrawsTheSame) {
  const auto noise = [](int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFFu;
  };
  Pixels pixels;
  for (int32_t y = 0; y < 90; ++y) {
    for (int32_t x = 0; x < 123; ++x) pixels.push_back(noise(x, y));
  }
  test::TempDir dir;
  Picture reference;
  reference.LoadFromFile(dir.Write("ref.bmp", MakeBitmap(123, 90, pixels, 24)));
  const Pixels expected = Smooth(reference, 15, 11);
  int number = 0;
  for (const auto& [bits, top_down, bitfields] :
       {std::tuple{24, true, false}, {32, false, false}, {32, true, true}}) {
    SCOPED_TRACE(number);
    const std::string file =
        MakeBitmap(123, 90, pixels, static_cast<uint16_t>(bits), top_down, bitfields);
    Picture from_file;
    from_file.LoadFromFile(dir.Write("p" + std::to_string(++number) + ".bmp", file));
    EXPECT_EQ(Smooth(from_file, 15, 11), expected);
    auto held = std::make_shared<std::string>(file);
    Picture in_memory;
    in_memory.LoadFromBytes(
        platform::FileBytes{
            std::shared_ptr<const uint8_t>(held, reinterpret_cast<const uint8_t*>(held->data())),
            held->size()},
        PictureKind::kBitmap);
    EXPECT_EQ(Smooth(in_memory, 15, 11), expected);
  }
}

#ifndef _WIN32
// Averaged from a file that another program empties meanwhile: zeros, as drawn sampled.
TEST(SmoothDraw, AFileThatShrinksWhileItsPictureIsHeldAveragesZeros) {
  test::TempDir dir;
  Pixels white(64 * 48, 0xFFFFFF);
  const std::string path = dir.Write("p.bmp", MakeBitmap(64, 48, white, 24));
  Picture picture;
  picture.LoadFromFile(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  EXPECT_EQ(Smooth(picture, 8, 6), Pixels(48, 0));
}
#endif

}  // namespace
}  // namespace dorvane::picture
