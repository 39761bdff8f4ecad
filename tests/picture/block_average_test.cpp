#include "picture/block_average.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_bytes.h"
#include "tests/picture/bitmap_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::picture {
namespace {

// How the test pictures are coloured: noise shows a channel or pixel taken from the wrong place,
// white shows sums that overflow.
enum class Colours { kNoise, kWhite };

Pixels Paint(int32_t w, int32_t h, Colours colours) {
  Pixels pixels(static_cast<std::size_t>(w) * h, 0xFFFFFF);
  if (colours == Colours::kWhite) return pixels;
  uint32_t state = 12345;
  for (uint32_t& pixel : pixels) {
    state = state * 1103515245u + 12345u;
    pixel = state >> 8 & 0xFFFFFF;
  }
  return pixels;
}

// What an area average gives: each block's channels summed and divided, rounded to nearest.
Pixels BlockMeans(const Pixels& pixels, int32_t w, int32_t h, int32_t factor) {
  const int32_t out_w = (w + factor - 1) / factor, out_h = (h + factor - 1) / factor;
  Pixels out;
  for (int32_t by = 0; by < out_h; ++by) {
    for (int32_t bx = 0; bx < out_w; ++bx) {
      uint64_t sums[3] = {0, 0, 0}, count = 0;
      for (int32_t y = by * factor; y < std::min(h, (by + 1) * factor); ++y) {
        for (int32_t x = bx * factor; x < std::min(w, (bx + 1) * factor); ++x, ++count) {
          const uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
          for (int c = 0; c < 3; ++c) sums[c] += p >> (16 - 8 * c) & 0xFF;
        }
      }
      uint32_t mean = 0;
      for (int c = 0; c < 3; ++c)
        mean = mean << 8 | static_cast<uint32_t>((sums[c] + count / 2) / count);
      out.push_back(mean);
    }
  }
  return out;
}

// A 32-bit bitmap with red, green and blue in the bytes given (0 the lowest) under masks that say
// so, and 0xA5 in the byte no mask takes: bytes that must never count.
std::string Bitmap32(int32_t w, int32_t h, const Pixels& pixels, bool top_down, int red, int green,
                     int blue) {
  std::string file = MakeBitmap(w, h, pixels, 32, top_down, /*bitfields=*/true);
  Put32(file, 54, 0xFFu << 8 * red);
  Put32(file, 58, 0xFFu << 8 * green);
  Put32(file, 62, 0xFFu << 8 * blue);
  const int unused = 6 - red - green - blue;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<std::size_t>(y) * w + x];
      const std::size_t at =
          66 + static_cast<std::size_t>(top_down ? y : h - 1 - y) * w * 4 + x * 4;
      file[at + red] = static_cast<char>(p >> 16);
      file[at + green] = static_cast<char>(p >> 8);
      file[at + blue] = static_cast<char>(p);
      file[at + unused] = static_cast<char>(0xA5);
    }
  }
  return file;
}

struct BlockCase {
  const char* name;
  int32_t width, height, factor;
  uint16_t bits;  // 24, or 32 with the channels' bytes below
  bool top_down;
  Colours colours;
  int red = 2, green = 1, blue = 0;
};

class AverageBitmapBlocksTest : public ::testing::TestWithParam<BlockCase> {};

// Every layout the fast way reads gives exactly the area average, from a file's mapping (read
// through the file) as from bytes in memory.
TEST_P(AverageBitmapBlocksTest, GivesTheAreaAverageOfEveryBlock) {
  const BlockCase& c = GetParam();
  const Pixels pixels = Paint(c.width, c.height, c.colours);
  const std::string file =
      c.bits == 24 ? MakeBitmap(c.width, c.height, pixels, 24, c.top_down)
                   : Bitmap32(c.width, c.height, pixels, c.top_down, c.red, c.green, c.blue);
  const Pixels expected = BlockMeans(pixels, c.width, c.height, c.factor);

  test::TempDir dir;
  const Result<platform::FileBytes> mapped = platform::ReadFileBytes(dir.Write("p.bmp", file));
  ASSERT_TRUE(mapped);
  const auto* in_memory = reinterpret_cast<const uint8_t*>(file.data());
  for (const uint8_t* data : {in_memory, mapped->data.get()}) {
    SCOPED_TRACE(data == in_memory ? "in memory" : "from the file");
    BitmapLayout layout;
    ASSERT_EQ(ParseBitmapFile(data, file.size(), layout), BitmapFileKind::kPlain);
    ASSERT_TRUE(BlockAveraged(layout));
    Pixels out(expected.size(), 0xDEADBEEF);
    AverageBitmapBlocks(data, layout, c.factor, out.data());
    EXPECT_EQ(out, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AverageBitmapBlocksTest,
    ::testing::Values(
        // Rows padded to four bytes, blocks cut at the right and bottom edges.
        BlockCase{"Rgb24", 13, 11, 4, 24, false, Colours::kNoise},
        BlockCase{"Rgb24TopDown", 13, 11, 4, 24, true, Colours::kNoise},
        BlockCase{"Rgb32", 10, 7, 3, 32, false, Colours::kNoise},
        BlockCase{"Rgb32TopDown", 10, 7, 3, 32, true, Colours::kNoise},
        BlockCase{"ChannelsInOtherBytes", 9, 9, 2, 32, false, Colours::kNoise, 0, 1, 3},
        BlockCase{"OnePixelWide", 1, 9, 4, 24, false, Colours::kNoise},
        BlockCase{"OneRowHigh", 9, 1, 4, 32, true, Colours::kNoise},
        BlockCase{"FactorOne", 5, 3, 1, 24, false, Colours::kNoise},
        BlockCase{"OneBlockLargerThanThePicture", 5, 3, 8, 24, true, Colours::kNoise},
        // More rows of white in a block than 16-bit column sums hold, and blocks read in parts
        // (rows longer than a read's share).
        BlockCase{"TallWhiteBlocks", 3, 700, 300, 24, false, Colours::kWhite},
        BlockCase{"TallWhiteBlocks32", 2, 600, 300, 32, true, Colours::kWhite},
        BlockCase{"BlocksReadInParts", 2000, 100, 50, 24, false, Colours::kNoise}),
    [](const auto& test) { return std::string(test.param.name); });

// The fast way takes only layouts whose channels are whole bytes; the others keep their own.
TEST(BlockAveraged, TakesWholeByteChannelsOnly) {
  const Pixels pixels = Paint(4, 4, Colours::kNoise);
  struct Case {
    std::string file;
    bool averaged;
  } cases[] = {
      {MakeBitmap(4, 4, pixels, 24), true},
      {MakeBitmap(4, 4, pixels, 32), true},
      {MakeBitmap(4, 4, pixels, 32, false, true), true},
      {MakeBitmap(4, 4, pixels, 16), false},
      {MakeBitmap(4, 4, pixels, 16, false, true), false},
      {MakeBitmap(4, 4, Paint(4, 4, Colours::kWhite), 8), false},
  };
  for (const Case& c : cases) {
    BitmapLayout layout;
    ASSERT_EQ(
        ParseBitmapFile(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), layout),
        BitmapFileKind::kPlain);
    EXPECT_EQ(BlockAveraged(layout), c.averaged) << layout.bits_per_pixel;
  }
  // Ten bits a channel.
  std::string wide = MakeBitmap(4, 4, pixels, 32, false, true);
  Put32(wide, 54, 0x3FF00000);
  Put32(wide, 58, 0x000FFC00);
  Put32(wide, 62, 0x000003FF);
  BitmapLayout layout;
  ASSERT_EQ(ParseBitmapFile(reinterpret_cast<const uint8_t*>(wide.data()), wide.size(), layout),
            BitmapFileKind::kPlain);
  EXPECT_FALSE(BlockAveraged(layout));
}

}  // namespace
}  // namespace dorvane::picture
