#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "picture/photo_orientation.h"

// Drawing a picture so that it fills an area (shell/linux/fill_geometry.h), smoothly scaled, one
// row at a time: the screen-sized image is written where it is kept, with no full-size copy on
// the way.
namespace dorvane::shell::linux_desktop {

// Pixels to draw from: 0x00RRGGBB, rows `stride` pixels apart, `width` x `height` as stored and
// shown turned as `orientation` says.
struct PixelSource {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::size_t stride = 0;
  picture::PhotoOrientation orientation = picture::kUpright;

  int32_t ShownWidth() const { return picture::SwapsAxes(orientation) ? height : width; }
  int32_t ShownHeight() const { return picture::SwapsAxes(orientation) ? width : height; }
};

// Hands each row of the area, from the top, to `row`: `area_width` pixels of 0x00RRGGBB showing
// the source filling the area (the shown part averaged where it is larger than the area,
// interpolated where it is smaller). The row's memory is reused for the next. Draws nothing
// when the source or the area is empty.
void DrawFilled(const PixelSource& source, int32_t area_width, int32_t area_height,
                const std::function<void(int32_t y, const uint32_t* row)>& row);

}  // namespace dorvane::shell::linux_desktop
