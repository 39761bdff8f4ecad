#include "picture/placement_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dorvane::picture {
namespace {

TEST(FillSourceRectTest, ShowsTheLargestCentredPartOfTheAreasShape) {
  const struct {
    int pw, ph, aw, ah;
    Rect source;
  } cases[] = {
      {64, 48, 1024, 768, {0, 0, 64, 48}},   // same shape: all of it
      {96, 48, 1024, 768, {16, 0, 64, 48}},  // wider: the sides go
      {96, 48, 512, 768, {32, 0, 32, 48}},   // a portrait monitor
      {48, 96, 1024, 768, {0, 30, 48, 36}},  // taller: top and bottom go
      {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
      {10, 10, 4, 3, {0, 1, 10, 8}},       // 7.5 rows round to 8
      {1000, 1, 1, 1000, {499, 0, 1, 1}},  // never empty
      {1, 1000, 1000, 1, {0, 499, 1, 1}},
      {1, 1, 4000, 3000, {0, 0, 1, 1}},                // a single pixel fills anything
      {65535, 65535, 65535, 1, {0, 32767, 65535, 1}},  // no overflow
      {16384, 16384, INT32_MAX, 1, {0, 8191, 16384, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillSourceRect({c.pw, c.ph}, {c.aw, c.ah}), c.source)
        << c.pw << "x" << c.ph << " into " << c.aw << "x" << c.ah;
  }
}

TEST(PlacePictureTest, EachFitPlacesThePictureInWholePixels) {
  const Rect monitor{100, 50, 1920, 1080};
  const struct {
    const char* name;
    Fit fit;
    Size picture;
    Rect area;
    Rect source, destination;
  } cases[] = {
      // Fill and span cut the overflow evenly, and always cover the whole area.
      {"fill_wider", Fit::kFill, {4000, 1000}, monitor, {1111, 0, 1778, 1000}, monitor},
      {"fill_taller", Fit::kFill, {1000, 4000}, monitor, {0, 1718, 1000, 563}, monitor},
      {"fill_portrait",
       Fit::kFill,
       {1920, 1080},
       {0, 0, 1080, 1920},
       {656, 0, 608, 1080},
       {0, 0, 1080, 1920}},
      {"span_is_fill_over_the_box",
       Fit::kSpan,
       {6000, 4000},
       {-1280, 0, 3200, 1080},
       {0, 987, 6000, 2025},
       {-1280, 0, 3200, 1080}},
      {"desktop_is_fill", Fit::kDesktop, {4000, 1000}, monitor, {1111, 0, 1778, 1000}, monitor},
      // Fit: bars above and below a wider picture, at the sides of a taller one, centred.
      {"fit_wider", Fit::kFit, {4000, 1000}, monitor, {0, 0, 4000, 1000}, {100, 350, 1920, 480}},
      {"fit_taller", Fit::kFit, {1000, 4000}, monitor, {0, 0, 1000, 4000}, {925, 50, 270, 1080}},
      {"fit_same_shape_no_bar", Fit::kFit, {1280, 720}, monitor, {0, 0, 1280, 720}, monitor},
      // 1366 x 768 is not exactly 16:9: 1920 x 1079.4 takes the full height, since bars thinner
      // than a pixel would only show as a black line.
      {"fit_almost_same_shape", Fit::kFit, {1366, 768}, monitor, {0, 0, 1366, 768}, monitor},
      {"fit_odd_bar_after", Fit::kFit, {3, 1}, {0, 0, 10, 10}, {0, 0, 3, 1}, {0, 3, 10, 3}},
      {"fit_never_empty", Fit::kFit, {100000, 1}, {0, 0, 10, 10}, {0, 0, 100000, 1}, {0, 4, 10, 1}},
      {"stretch", Fit::kStretch, {7, 3}, monitor, {0, 0, 7, 3}, monitor},
      // Center: cut evenly where larger, framed where smaller, per axis; the odd pixel after.
      {"center_smaller", Fit::kCenter, {801, 600}, monitor, {0, 0, 801, 600}, {659, 290, 801, 600}},
      {"center_larger", Fit::kCenter, {2921, 2081}, monitor, {500, 500, 1920, 1080}, monitor},
      {"center_wider_only",
       Fit::kCenter,
       {3000, 100},
       monitor,
       {540, 0, 1920, 100},
       {100, 540, 1920, 100}},
      {"center_same", Fit::kCenter, {1920, 1080}, monitor, {0, 0, 1920, 1080}, monitor},
      // Tile: the first tile at the area's top left, whatever its size.
      {"tile", Fit::kTile, {300, 200}, monitor, {0, 0, 300, 200}, {100, 50, 300, 200}},
      {"tile_larger", Fit::kTile, {4000, 3000}, monitor, {0, 0, 4000, 3000}, {100, 50, 4000, 3000}},
      // The largest pictures on the largest areas: no overflow.
      {"huge_fill",
       Fit::kFill,
       {16384, 16384},
       {0, 0, INT32_MAX, 1},
       {0, 8191, 16384, 1},
       {0, 0, INT32_MAX, 1}},
      {"huge_fit",
       Fit::kFit,
       {16384, 1},
       {0, 0, INT32_MAX, INT32_MAX},
       {0, 0, 16384, 1},
       {0, 1073676287, INT32_MAX, 131072}},
  };
  for (const auto& c : cases) {
    const Placement placed = PlacePicture(c.fit, c.picture, c.area);
    EXPECT_EQ(placed.source, c.source) << c.name;
    EXPECT_EQ(placed.destination, c.destination) << c.name;
  }
}

TEST(AreaPixelsTest, MapsEachEdgeAtTheViewsDensity) {
  const struct {
    const char* name;
    Rect area, layout;
    Size pixels;
    Rect expected;
  } cases[] = {
      {"same_density", {1280, 0, 1024, 768}, {0, 0, 2304, 768}, {2304, 768}, {1280, 0, 1024, 768}},
      {"double", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {2048, 1536}, {0, 0, 2048, 1536}},
      {"one_and_a_half", {0, 0, 1280, 720}, {0, 0, 1280, 720}, {1920, 1080}, {0, 0, 1920, 1080}},
      // A box wider than the monitor's view, at the monitor's density: left of the view.
      {"box_around_a_monitor",
       {0, 0, 2304, 768},
       {1280, 0, 1024, 768},
       {2048, 1536},
       {-2560, 0, 4608, 1536}},
      // Thirds: neighbours meet exactly, the widths differ by the rounding.
      {"thirds_left", {0, 0, 1, 1}, {0, 0, 3, 1}, {100, 1}, {0, 0, 33, 1}},
      {"thirds_middle", {1, 0, 1, 1}, {0, 0, 3, 1}, {100, 1}, {33, 0, 34, 1}},
      {"thirds_right", {2, 0, 1, 1}, {0, 0, 3, 1}, {100, 1}, {67, 0, 33, 1}},
      {"negative_layout",
       {-1920, -200, 1920, 1080},
       {-1920, -200, 3840, 1280},
       {3840, 1280},
       {0, 0, 1920, 1080}},
      {"no_layout", {0, 0, 10, 10}, {0, 0, 0, 0}, {10, 10}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaPixels(c.area, c.layout, c.pixels), c.expected) << c.name;
  }
}

TEST(ScaleRoundedTest, RoundsHalvesUpWithoutOverflow) {
  const struct {
    int64_t value, numerator, denominator, expected;
  } cases[] = {
      {5, 1, 2, 3},
      {-5, 1, 2, -2},
      {7, 3, 3, 7},
      {1, 2, 3, 1},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MAX - 1, INT32_MAX, 2, (int64_t{INT32_MAX} - 1) * INT32_MAX / 2},
      {-int64_t{INT32_MAX} * 2, INT32_MAX, INT32_MAX, -int64_t{INT32_MAX} * 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleRounded(c.value, c.numerator, c.denominator), c.expected)
        << c.value << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(IntersectionTest, CoversWhatBothCover) {
  EXPECT_EQ(Intersection({0, 0, 10, 10}, {5, -5, 10, 10}), (Rect{5, 0, 5, 5}));
  EXPECT_EQ(Intersection({0, 0, 10, 10}, {10, 0, 5, 5}).width, 0);
  EXPECT_EQ(Intersection({0, 0, INT32_MAX, 1}, {INT32_MAX - 1, 0, INT32_MAX, 1}),
            (Rect{INT32_MAX - 1, 0, 1, 1}));
}

}  // namespace
}  // namespace dorvane::picture
