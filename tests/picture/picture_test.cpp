#include "picture/picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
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

}  // namespace
}  // namespace dorvane::picture
