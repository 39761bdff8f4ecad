#include "picture/scaled_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane::picture {
namespace {

using Pixels = std::vector<uint32_t>;

// The area's pixels, row after row; every row handed over once, in order.
Pixels Draw(const Pixels& stored, int32_t width, int32_t height, int orientation,
            int32_t area_width, int32_t area_height) {
  const PixelSource source{stored.data(), width, height, static_cast<std::size_t>(width),
                           orientation,   {}};
  Pixels out;
  int32_t next_row = 0;
  DrawFilled(source, area_width, area_height, [&](int32_t y, const uint32_t* row) {
    EXPECT_EQ(y, next_row++);
    out.insert(out.end(), row, row + area_width);
  });
  return out;
}

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;

struct FillCase {
  const char* name;
  Pixels stored;
  int32_t width, height;
  int orientation;
  int32_t area_width, area_height;
  Pixels expected;
};

class DrawFilledTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(DrawFilledTest, ShowsTheFilledPart) {
  const FillCase& c = GetParam();
  EXPECT_EQ(Draw(c.stored, c.width, c.height, c.orientation, c.area_width, c.area_height),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFilledTest,
    ::testing::Values(
        FillCase{"same_size", {R, G, B, W}, 2, 2, 1, 2, 2, {R, G, B, W}},
        // Each output pixel the average of the four it covers.
        FillCase{"halved", {R, R, K, W, R, R, W, K}, 4, 2, 1, 2, 1, {R, 0x808080}},
        FillCase{"average_rounds", {K, 0x0000FF, K, 0x0000FF}, 2, 2, 1, 1, 1, {0x000080}},
        // Interpolated between the nearest two, the ends held.
        FillCase{"enlarged", {K, 0x0000FF}, 2, 1, 1, 4, 1, {K, 0x000040, 0x0000BF, 0x0000FF}},
        FillCase{"one_pixel_everywhere", {G}, 1, 1, 1, 3, 2, {G, G, G, G, G, G}},
        // Wider than the area: the sides cut off; taller: top and bottom.
        FillCase{"sides_cut", {R, G, B, W}, 4, 1, 1, 2, 1, {G, B}},
        FillCase{"top_and_bottom_cut", {R, G, B, W}, 1, 4, 1, 1, 2, {G, B}},
        // Turned as the file records: a quarter clockwise shows the stored left column on top.
        FillCase{"quarter_clockwise", {R, G, B, W}, 2, 2, 6, 2, 2, {B, R, W, G}},
        FillCase{"quarter_anticlockwise", {R, G, B, W}, 2, 2, 8, 2, 2, {G, W, R, B}},
        FillCase{"half_round", {R, G, B, W}, 2, 2, 3, 2, 2, {W, B, G, R}},
        FillCase{"mirrored", {R, G, B, W}, 2, 2, 2, 2, 2, {G, R, W, B}},
        // A 3 x 1 strip stored, shown upright 1 x 3, fills a tall area without cutting.
        FillCase{"turned_strip", {R, G, B}, 3, 1, 8, 1, 3, {B, G, R}},
        // The turned strip is cut to its middle for a square area.
        FillCase{"turned_strip_cut", {R, G, B}, 3, 1, 6, 1, 1, {G}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DrawFilledTest, StrideSkipsTheRowsEnd) {
  // Two pixels wide, stored four apart.
  const Pixels stored{R, G, K, K, B, W, K, K};
  const PixelSource source{stored.data(), 2, 2, 4, 1, {}};
  Pixels out;
  DrawFilled(source, 2, 2,
             [&](int32_t, const uint32_t* row) { out.insert(out.end(), row, row + 2); });
  EXPECT_EQ(out, (Pixels{R, G, B, W}));
}

TEST(DrawFilledTest, NothingToDrawDrawsNothing) {
  const Pixels stored{R};
  int rows = 0;
  const auto count = [&](int32_t, const uint32_t*) { ++rows; };
  DrawFilled(PixelSource{stored.data(), 1, 1, 1, 1, {}}, 0, 5, count);
  DrawFilled(PixelSource{stored.data(), 1, 1, 1, 1, {}}, 5, -1, count);
  DrawFilled(PixelSource{stored.data(), 0, 1, 1, 1, {}}, 5, 5, count);
  DrawFilled(PixelSource{nullptr, 1, 1, 1, 1, {}}, 5, 5, count);
  EXPECT_EQ(rows, 0);
}

TEST(DrawFilledTest, LargeShrinkKeepsTheAverage) {
  // 1000 x 1000 of alternating black and white columns to 3 x 3: an even grey everywhere.
  Pixels stored(1000 * 1000);
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = i % 2 ? W : K;
  for (const uint32_t pixel : Draw(stored, 1000, 1000, 1, 3, 3)) {
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 128, 1);
    EXPECT_EQ(pixel & 0xFF, pixel >> 16);
  }
}

// A window of the scaled part is exactly that part of the whole drawing, rows numbered from the
// top of the whole: what a monitor's clip of a picture spread wider than it relies on.
TEST(DrawScaledTest, AVisibleWindowMatchesTheWholeDrawing) {
  Pixels stored(7 * 5);
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<uint32_t>(i * 0x050301);
  const struct {
    const char* name;
    Rect part;
    Size size;
    int orientation;
  } cases[] = {
      {"shrunk", {1, 0, 6, 5}, {4, 3}, 1},
      {"enlarged", {0, 1, 7, 3}, {17, 9}, 1},
      {"turned", {0, 0, 5, 7}, {11, 6}, 6},
      {"one_to_one", {2, 1, 3, 3}, {3, 3}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelSource source{stored.data(), 7, 5, 7, c.orientation, {}};
    Pixels whole;
    DrawScaled(
        source, c.part, c.size, {0, 0, c.size.width, c.size.height},
        [&](int32_t, const uint32_t* row) { whole.insert(whole.end(), row, row + c.size.width); });
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(c.size.width * c.size.height));
    for (const Rect window : {Rect{1, 1, 2, 1}, Rect{c.size.width - 1, 0, 1, c.size.height},
                              Rect{0, c.size.height - 2, c.size.width, 2}}) {
      int32_t next_row = window.top;
      DrawScaled(source, c.part, c.size, window, [&](int32_t y, const uint32_t* row) {
        ASSERT_EQ(y, next_row++);
        for (int32_t x = 0; x < window.width; ++x) {
          EXPECT_EQ(row[x], whole[static_cast<std::size_t>(y * c.size.width + window.left + x)])
              << "at " << window.left + x << "," << y;
        }
      });
      EXPECT_EQ(next_row, window.top + window.height);
    }
  }
}

// One to one, every pixel is its source pixel: no blur where the picture is read at the size it
// is shown.
TEST(DrawScaledTest, OneToOneCopiesThePixels) {
  const Pixels stored{R, G, B, W, K, 0x123456};
  Pixels out;
  DrawScaled(PixelSource{stored.data(), 3, 2, 3, 1, {}}, {0, 0, 3, 2}, {3, 2}, {0, 0, 3, 2},
             [&](int32_t, const uint32_t* row) { out.insert(out.end(), row, row + 3); });
  EXPECT_EQ(out, stored);
}

}  // namespace
}  // namespace dorvane::picture
