#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "base/placement.h"

// Where a picture goes when it is placed on an area with a fit: the part of the picture shown and
// the pixels it is drawn on, in whole pixels, so that what is drawn meets the area's edges exactly.
namespace dorvane::picture {

struct Placement {
  // The part of the picture shown, in the picture's pixels as shown (turned as the file records).
  Rect source;
  // Where that part is drawn, in the canvas's pixels. With kTile the first tile, at the area's top
  // left corner, repeated to the right and down over the area; otherwise it lies within the area.
  Rect destination;
};

// `value` * `numerator` / `denominator`, rounded to the nearest (halves up), without overflow for
// any int arguments whose result fits; `denominator` must be positive.
int64_t ScaleRounded(int64_t value, int64_t numerator, int64_t denominator);

// The canvas pixels of `area`, a rectangle in layout units, on a canvas showing `layout` with
// `pixels`: each edge mapped on its own, so that areas that meet in the layout meet on the canvas.
Rect AreaPixels(const Rect& area, const Rect& layout, Size pixels);

// The part of a `picture` sized picture that is shown when it fills an `area` sized area: the
// largest centred rectangle of the area's proportions, never empty. All sizes must be positive.
Rect FillSourceRect(Size picture, Size area);

// Where a `picture` sized picture goes on `area` (canvas pixels) with `fit`. kSpan places as
// kFill, its area being the box around all monitors; kDesktop as kFill too. Both sizes must be
// positive; the picture's pixels count as canvas pixels for kCenter and kTile.
Placement PlacePicture(Fit fit, Size picture, const Rect& area);

// The rectangle both cover; empty (width or height 0) when they do not meet.
Rect Intersection(const Rect& a, const Rect& b);

}  // namespace dorvane::picture
