#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/placement.h"
#include "base/result.h"

// Composing a wallpaper from pictures placed on monitors, for the desktops that show one picture
// over all monitors and for the X root window. Every picture is read through the program's own
// bounded reader and scaled while it is read, one at a time.
namespace dorvane::picture {

// One picture placed in the desktop's layout.
struct CanvasPart {
  std::string path;  // the picture's file
  Fit fit = Fit::kFill;
  // Where it is placed, in layout units: its monitor, or for kSpan the box around all monitors.
  Rect area;
  // The part of the layout it paints: its monitor.
  Rect clip;
};

// What a canvas shows: a rectangle of the layout, and the pixels it has.
struct CanvasView {
  Rect layout;
  Size pixels;
};

// Where the pixels go: 0x00RRGGBB, rows from the top, `stride` pixels apart, the view's size.
struct CanvasPixels {
  uint32_t* pixels = nullptr;
  std::size_t stride = 0;
};

// Draws the parts, in order, over the canvas, which the caller has made black. Each picture is
// read at the smallest scale that still covers its place at the view's density, once for parts in
// a row that name the same file, and not at all where its part lies off the canvas. Fails at the
// first picture that cannot be read, the reason naming it; the canvas then holds what was drawn
// before.
Result<void> ComposeCanvas(const std::vector<CanvasPart>& parts, const CanvasView& view,
                           const CanvasPixels& out);

}  // namespace dorvane::picture
