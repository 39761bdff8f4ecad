#pragma once

#include <vector>

#include "base/geometry.h"
#include "picture/compose.h"

// A desktop that shows one picture over all monitors by tiling it from a fixed point (Windows
// tiles from the primary monitor's top left corner, which may lie anywhere inside the box around
// the monitors) shows a composed picture of that box as meant only if the picture is rolled so
// that the tiling point falls on the picture's top left corner.
namespace dorvane::shell {

// The parts, placed in `box` (layout units), moved onto a canvas of the box's size (its layout
// starting at 0, 0) that shows them where they belong when the desktop tiles it from the layout
// point (origin_left, origin_top) inside the box: that point lands on the canvas's top left
// corner, what lies left of or above it wraps round to the canvas's right or bottom side. A part
// the wrap cuts through is split; what lies outside the box is dropped.
std::vector<picture::CanvasPart> TiledCanvasParts(const std::vector<picture::CanvasPart>& parts,
                                                  const Rect& box, int origin_left, int origin_top);

}  // namespace dorvane::shell
