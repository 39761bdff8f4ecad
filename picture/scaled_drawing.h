#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/geometry.h"
#include "picture/photo_orientation.h"

// Drawing a part of a picture smoothly scaled onto a rectangle, one row at a time: the canvas is
// written where it is kept, with no full-size copy on the way.
namespace dorvane::picture {

// Fills `out` with the `count` pixels of stored row `y` from column `left`.
using RowReader = std::function<void(int32_t y, int32_t left, int32_t count, uint32_t* out)>;

// Pixels to draw from: 0x00RRGGBB, rows `stride` pixels apart, `width` x `height` as stored and
// shown turned as `orientation` says; or, without `pixels`, rows that `rows` makes on demand (a
// picture too large to be held at the size it is read at), stored upright.
struct PixelSource {
  const uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::size_t stride = 0;
  PhotoOrientation orientation = kUpright;
  RowReader rows;

  bool Empty() const { return (pixels == nullptr && !rows) || width <= 0 || height <= 0; }
  int32_t ShownWidth() const { return SwapsAxes(orientation) ? height : width; }
  int32_t ShownHeight() const { return SwapsAxes(orientation) ? width : height; }
};

// The `count` pixels of shown row `y` from shown column `left`, into `out`.
void ReadShownRow(const PixelSource& source, int32_t y, int32_t left, int32_t count, uint32_t* out);

// Scales `part` (in the source's shown pixels) to `size` and hands each row of `visible` (a
// rectangle within 0, 0, `size`), from its top, to `row`: y counted from the top of `size`, and
// `visible.width` pixels of 0x00RRGGBB from its column `visible.left`. Each output pixel is the
// average of the shown pixels it covers where the part is larger, interpolated between the nearest
// where it is smaller; an output pixel that covers exactly one source pixel is that pixel. The
// row's memory is reused for the next. Draws nothing when the source, the part or `visible` is
// empty; `part` must lie within the shown source.
void DrawScaled(const PixelSource& source, const Rect& part, Size size, const Rect& visible,
                const std::function<void(int32_t y, const uint32_t* row)>& row);

// The whole area filled (picture/placement_geometry.h): every row of an `area_width` x
// `area_height` area, from the top.
void DrawFilled(const PixelSource& source, int32_t area_width, int32_t area_height,
                const std::function<void(int32_t y, const uint32_t* row)>& row);

}  // namespace dorvane::picture
