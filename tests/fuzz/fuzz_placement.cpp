// The placement geometry under any sizes and positions the desktops may report: every fit shows a
// non-empty part of the picture and draws it within its area (a tile from the area's corner),
// fill covers the area, fit keeps the picture's proportions to within a pixel, and areas that meet
// in the layout meet on the canvas at any density.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "picture/placement_geometry.h"
#include "tests/fuzz/property_check.h"

namespace {

using namespace dorvane;
using namespace dorvane::picture;

bool Within(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         int64_t{inner.left} + inner.width <= int64_t{outer.left} + outer.width &&
         int64_t{inner.top} + inner.height <= int64_t{outer.top} + outer.height;
}

// A positive size from 31 bits.
int32_t Positive(int32_t value) {
  return static_cast<int32_t>((static_cast<uint32_t>(value) & 0x7FFFFFFFu) % 0x7FFFFFFFu) + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  int32_t v[11] = {};
  if (size < 1) return 0;
  const auto fit = static_cast<Fit>(data[0] % 7);
  std::memcpy(v, data + 1, std::min(size - 1, sizeof v));
  // Pictures within the program's limit; areas anywhere a monitor may be.
  const Size picture{Positive(v[0]) % 65536 + 1, Positive(v[1]) % 65536 + 1};
  const Rect area{v[2] / 2, v[3] / 2, Positive(v[4]) / 2, Positive(v[5]) / 2};
  if (area.width <= 0 || area.height <= 0) return 0;

  const Placement placed = PlacePicture(fit, picture, area);
  Check(placed.source.width > 0 && placed.source.height > 0, "something of the picture shows");
  Check(Within(placed.source, {0, 0, picture.width, picture.height}),
        "the part shown lies in the picture");
  Check(placed.destination.width > 0 && placed.destination.height > 0, "something is drawn");
  if (fit == Fit::kTile) {
    Check(placed.destination.left == area.left && placed.destination.top == area.top,
          "tiles start at the area's corner");
  } else {
    Check(Within(placed.destination, area), "the drawing lies in the area");
  }
  if (fit == Fit::kFill || fit == Fit::kSpan || fit == Fit::kStretch || fit == Fit::kDesktop) {
    Check(placed.destination == area, "the area is covered");
  }
  if (fit == Fit::kFit) {
    Check(placed.destination.width == area.width || placed.destination.height == area.height,
          "a fitted picture reaches two edges");
    // Its width x the picture's height against its height x the picture's width: rounding either
    // side to a whole pixel moves them apart by at most a pixel of the other.
    const long double shown = static_cast<long double>(placed.destination.width) * picture.height;
    const long double own = static_cast<long double>(placed.destination.height) * picture.width;
    const long double slack = 1.5L * std::max(picture.width, picture.height);
    Check(shown <= own + slack && own <= shown + slack,
          "a fitted picture keeps its proportions to within a pixel");
  }

  // Two areas side by side in a layout, mapped to a canvas of any density: no gap, no overlap.
  const Rect layout{v[6] / 2, v[7] / 2, Positive(v[8]) % 100000 + 1, Positive(v[9]) % 100000 + 1};
  const Size pixels{Positive(v[10]) % 100000 + 1, Positive(v[10] >> 7) % 100000 + 1};
  const int split = layout.left + (area.width % layout.width);
  const Rect left_part{layout.left, layout.top, split - layout.left, layout.height};
  const Rect right_part{split, layout.top, layout.left + layout.width - split, layout.height};
  const Rect left_pixels = AreaPixels(left_part, layout, pixels);
  const Rect right_pixels = AreaPixels(right_part, layout, pixels);
  Check(left_pixels.left == 0 && left_pixels.top == 0, "the layout's corner is the canvas's");
  Check(left_pixels.left + left_pixels.width == right_pixels.left, "neighbours meet");
  Check(right_pixels.left + right_pixels.width == pixels.width, "the layout spans the canvas");
  Check(right_pixels.height == pixels.height, "the layout's height is the canvas's");
  return 0;
}
