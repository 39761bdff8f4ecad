#pragma once

#include "base/geometry.h"

// Placing a picture so that it fills an area: scaled with its proportions kept until it covers
// the area, centred, the overhang cut off.
namespace dorvane::shell::linux_desktop {

// The part of a `picture_width` x `picture_height` picture that is shown when it fills an
// `area_width` x `area_height` area: the largest centred rectangle of the area's proportions,
// never empty. All sizes must be positive.
Rect FillSourceRect(int picture_width, int picture_height, int area_width, int area_height);

}  // namespace dorvane::shell::linux_desktop
