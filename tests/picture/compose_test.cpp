#include "picture/compose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_files.h"
#include "tests/support/temp_dir.h"

namespace dorvane::picture {
namespace {

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, K = 0;

// A w x h picture of vertical bands of the colours, of equal width.
Pixels Bands(int32_t w, int32_t h, const std::vector<uint32_t>& colours) {
  Pixels pixels(static_cast<std::size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      pixels[static_cast<std::size_t>(y) * w + x] = colours[x * colours.size() / w];
    }
  }
  return pixels;
}

struct Canvas {
  Size size;
  Pixels pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
};

class ComposeTest : public ::testing::Test {
 protected:
  std::string Picture(const std::string& name, int32_t w, int32_t h, const Pixels& pixels) {
    return dir_.Write(name, MakeBitmap(w, h, pixels, 24));
  }

  static Canvas Compose(const std::vector<CanvasPart>& parts, const CanvasView& view) {
    Canvas canvas{view.pixels,
                  Pixels(static_cast<std::size_t>(view.pixels.width) * view.pixels.height, K)};
    const Result<void> composed = ComposeCanvas(
        parts, view, {canvas.pixels.data(), static_cast<std::size_t>(view.pixels.width)});
    EXPECT_TRUE(composed) << (composed ? "" : composed.failure().Describe());
    return canvas;
  }

  test::TempDir dir_;
};

struct Probe {
  int x, y;
  uint32_t colour;
};

void ExpectPixels(const Canvas& canvas, const std::vector<Probe>& probes, const char* name) {
  for (const Probe& p : probes) {
    EXPECT_EQ(canvas.At(p.x, p.y), p.colour) << name << " at " << p.x << "," << p.y;
  }
}

// Two monitors of different sizes with a gap between them, a picture of the box's own shape: red
// on its left half, blue on its right. The whole desktop's canvas and each monitor's own canvas
// show the same: the left monitor red up to the middle of the box, the right monitor blue.
TEST_F(ComposeTest, SpanShowsEachMonitorItsPartOfOnePicture) {
  const Rect left{0, 0, 100, 50}, right{120, 10, 60, 40}, box{0, 0, 180, 50};
  const std::string path = Picture("halves.bmp", 180, 50, Bands(180, 50, {R, B}));

  const Canvas desktop = Compose({{path, Fit::kSpan, box, box}}, {box, {180, 50}});
  ExpectPixels(desktop, {{0, 0, R}, {89, 49, R}, {90, 0, B}, {99, 25, B}, {179, 49, B}}, "desktop");

  const Canvas on_left = Compose({{path, Fit::kSpan, box, left}}, {left, {100, 50}});
  ExpectPixels(on_left, {{0, 0, R}, {89, 49, R}, {90, 0, B}, {99, 49, B}}, "left");

  // The right monitor at twice its layout's density: its share of the box, no black anywhere.
  const Canvas on_right = Compose({{path, Fit::kSpan, box, right}}, {right, {120, 80}});
  for (const uint32_t pixel : on_right.pixels) ASSERT_EQ(pixel, B);
}

// A picture wider than the box: the overflow cut evenly, the box still covered, the gap counted.
// Six bands of 60 columns over 360 x 50 on a 180 x 50 box: the columns 90 to 270 show, the left
// monitor the columns 90 to 190, the right one 210 to 270.
TEST_F(ComposeTest, SpanCutsAWiderPictureEvenly) {
  const Rect left{0, 0, 100, 50}, right{120, 0, 60, 50}, box{0, 0, 180, 50};
  const uint32_t c0 = 0x101010, c1 = 0x202020, c2 = R, c3 = G, c4 = B, c5 = 0x303030;
  const std::string path = Picture("six.bmp", 360, 50, Bands(360, 50, {c0, c1, c2, c3, c4, c5}));
  const Canvas on_left = Compose({{path, Fit::kSpan, box, left}}, {left, {100, 50}});
  ExpectPixels(on_left, {{0, 0, c1}, {29, 10, c1}, {30, 10, c2}, {89, 40, c2}, {90, 49, c3}},
               "left");
  const Canvas on_right = Compose({{path, Fit::kSpan, box, right}}, {right, {60, 50}});
  ExpectPixels(on_right, {{0, 0, c3}, {29, 49, c3}, {30, 0, c4}, {59, 49, c4}}, "right");
}

TEST_F(ComposeTest, EachFitDrawsWhereItBelongs) {
  const std::string halves = Picture("halves.bmp", 40, 10, Bands(40, 10, {R, B}));
  const std::string thirds = Picture("thirds.bmp", 90, 30, Bands(90, 30, {R, G, B}));
  const std::string small = Picture("small.bmp", 3, 2, {R, G, B, G, B, R});
  const struct {
    const char* name;
    std::string path;
    Fit fit;
    Rect monitor;
    std::vector<Probe> probes;
  } cases[] = {
      // A bitmap three times the monitor's size, drawn at the monitor's size: bands kept sharp.
      {"fill_shrunk",
       thirds,
       Fit::kFill,
       {0, 0, 30, 10},
       {{0, 0, R}, {9, 9, R}, {10, 0, G}, {19, 9, G}, {20, 0, B}, {29, 9, B}}},
      // A portrait monitor filled from a landscape picture keeps its centre: green only.
      {"fill_portrait",
       thirds,
       Fit::kFill,
       {0, 0, 20, 60},
       {{0, 0, G}, {19, 0, G}, {0, 59, G}, {19, 59, G}, {10, 30, G}}},
      // Fit: bars above and below a wide picture, the picture between them.
      {"fit_bars",
       halves,
       Fit::kFit,
       {0, 0, 40, 40},
       {{0, 0, K},
        {39, 14, K},
        {0, 15, R},
        {19, 24, R},
        {20, 15, B},
        {39, 24, B},
        {0, 25, K},
        {39, 39, K}}},
      // Fit on a tall monitor: bars at the sides.
      {"fit_side_bars",
       thirds,
       Fit::kFit,
       {0, 0, 10, 30},
       {{0, 13, R}, {9, 13, B}, {4, 13, G}, {0, 11, K}, {9, 18, K}}},
      {"stretch",
       halves,
       Fit::kStretch,
       {0, 0, 8, 30},
       {{0, 0, R}, {3, 29, R}, {4, 0, B}, {7, 29, B}}},
      // Center: framed in black where the picture is smaller.
      {"center_framed",
       small,
       Fit::kCenter,
       {0, 0, 7, 6},
       {{1, 1, K}, {2, 2, R}, {3, 2, G}, {4, 2, B}, {2, 3, G}, {4, 3, R}, {5, 3, K}, {3, 4, K}}},
      // Center: cut evenly where larger: the middle of the red and blue halves.
      {"center_cut",
       halves,
       Fit::kCenter,
       {0, 0, 4, 4},
       {{0, 0, R}, {1, 3, R}, {2, 0, B}, {3, 3, B}}},
      // Tile: from the monitor's top left, repeated, cut at the right and bottom.
      {"tile",
       small,
       Fit::kTile,
       {0, 0, 7, 5},
       {{0, 0, R}, {3, 0, R}, {6, 0, R}, {2, 1, R}, {5, 1, R}, {0, 2, R}, {4, 3, B}, {6, 4, R}}},
  };
  for (const auto& c : cases) {
    const Rect m = c.monitor;
    const Canvas canvas = Compose({{c.path, c.fit, m, m}}, {m, {m.width, m.height}});
    ExpectPixels(canvas, c.probes, c.name);
  }
}

// A bitmap larger than its monitor is averaged, not sampled: one-pixel stripes become grey,
// whether it is reduced in whole blocks first (two and four times the monitor) or drawn from all
// its rows (one and a half times).
TEST_F(ComposeTest, ALargerBitmapIsAveragedIntoItsPlace) {
  const Rect monitor{0, 0, 16, 8};
  for (const int scale : {3, 4, 8}) {
    const int32_t w = 16 * scale / 2, h = 8 * scale / 2;
    Pixels stripes(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < stripes.size(); ++i) stripes[i] = i % w % 2 ? 0xFFFFFFu : K;
    const std::string path = Picture("stripes" + std::to_string(scale) + ".bmp", w, h, stripes);
    const Canvas canvas = Compose({{path, Fit::kStretch, monitor, monitor}}, {monitor, {16, 8}});
    for (const uint32_t pixel : canvas.pixels) {
      SCOPED_TRACE(scale);
      EXPECT_NE(pixel, K);
      EXPECT_NE(pixel, 0xFFFFFFu);
      if (scale != 3) {
        EXPECT_TRUE(pixel == 0x808080u || pixel == 0x7F7F7Fu) << std::hex << pixel;
      }
    }
  }
}

// A monitor whose layout is 64 x 48 with 128 x 96 pixels and a picture of 128 x 96: the picture
// lands pixel for pixel, with no blur from being scaled down to the layout and up again.
TEST_F(ComposeTest, MixedDensityDrawsAtThePhysicalPixels) {
  Pixels checks(128 * 96);
  for (std::size_t i = 0; i < checks.size(); ++i) checks[i] = ((i % 128 + i / 128) % 2) ? R : B;
  const std::string path = Picture("checks.bmp", 128, 96, checks);
  const Rect monitor{1024, 0, 64, 48};
  for (const Fit fit : {Fit::kFill, Fit::kFit, Fit::kStretch, Fit::kCenter, Fit::kTile}) {
    const Canvas canvas = Compose({{path, fit, monitor, monitor}}, {monitor, {128, 96}});
    EXPECT_EQ(canvas.pixels, checks) << static_cast<int>(fit);
  }
}

// The whole desktop on one canvas: each monitor its own picture and none on the other's pixels,
// the gap left black.
TEST_F(ComposeTest, MonitorsOfOneCanvasKeepTheirOwnPictures) {
  const std::string red = Picture("red.bmp", 4, 4, Pixels(16, R));
  const std::string blue = Picture("blue.bmp", 4, 4, Pixels(16, B));
  const Rect left{-30, 0, 30, 20}, right{10, 5, 20, 10};
  const Canvas canvas = Compose({{red, Fit::kFill, left, left}, {blue, Fit::kFill, right, right}},
                                {{-30, 0, 60, 20}, {60, 20}});
  ExpectPixels(canvas,
               {{0, 0, R},
                {29, 19, R},
                {30, 10, K},
                {39, 10, K},
                {40, 5, B},
                {59, 14, B},
                {59, 4, K},
                {59, 15, K}},
               "desktop");
}

TEST_F(ComposeTest, APictureThatCannotBeReadFailsNamingIt) {
  const std::string red = Picture("red.bmp", 4, 4, Pixels(16, R));
  const std::string damaged = dir_.Write("damaged.bmp", "BM not a bitmap at all");
  const std::string missing = dir_.Path() + "missing.jpg";
  const std::string empty = dir_.Write("empty.jpg", "");
  const Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
  for (const std::string& bad : {damaged, missing, empty}) {
    Pixels pixels(32, K);
    const Result<void> composed =
        ComposeCanvas({{red, Fit::kFill, left, left}, {bad, Fit::kFill, right, right}},
                      {{0, 0, 8, 4}, {8, 4}}, {pixels.data(), 8});
    ASSERT_FALSE(composed) << bad;
    EXPECT_NE(composed.failure().reason.find(bad), std::string::npos) << composed.failure().reason;
    // What came before stays.
    EXPECT_EQ(pixels[0], R);
    EXPECT_EQ(pixels[7], K);
  }
  // A picture placed where the canvas does not reach is never read.
  Pixels pixels(16, K);
  EXPECT_TRUE(ComposeCanvas({{missing, Fit::kFill, {100, 0, 4, 4}, {100, 0, 4, 4}}},
                            {{0, 0, 4, 4}, {4, 4}}, {pixels.data(), 4}));
}

}  // namespace
}  // namespace dorvane::picture
