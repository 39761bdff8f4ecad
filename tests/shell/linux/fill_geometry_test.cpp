#include "shell/linux/fill_geometry.h"

#include <gtest/gtest.h>

namespace dorvane::shell::linux_desktop {
namespace {

TEST(FillGeometryTest, ShowsTheLargestCentredPartOfTheAreasShape) {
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FillSourceRect(c.pw, c.ph, c.aw, c.ah), c.source)
        << c.pw << "x" << c.ph << " into " << c.aw << "x" << c.ah;
  }
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
