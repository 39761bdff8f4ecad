/*
 * Rolls the parts of a composed picture so that a desktop tiling from a fixed point shows each one
 * in place. Each part is clipped to the box, then placed up to four times, once for each choice of
 * wrapping horizontally or vertically, and each copy is clipped to the canvas.
 */
#include "shell/tiled_canvas.h"

#include <algorithm>

namespace dorvane::shell {
namespace {

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::min(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top + a.height, b.top + b.height);
  // No overlap gives Rect{}, whose zero width the callers test.
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

Rect Moved(Rect rect, int dx, int dy) {
  rect.left += dx;
  rect.top += dy;
  return rect;
}

}  // namespace

std::vector<picture::CanvasPart> TiledCanvasParts(const std::vector<picture::CanvasPart>& parts,
                                                  const Rect& box, int origin_left,
                                                  int origin_top) {
  const Rect canvas{0, 0, box.width, box.height};
  std::vector<picture::CanvasPart> tiled;
  for (const picture::CanvasPart& part : parts) {
    const Rect inside = Intersection(part.clip, box);
    if (inside.width == 0) continue;
    // A layout point left of (above) the origin lands one box width (height) further on.
    for (const int wrap_y : {0, box.height}) {
      for (const int wrap_x : {0, box.width}) {
        // For a box at 0 with width 3840 and origin 1920: a part at 0..1920 moves to -1920 and is
        // clipped away without a wrap, but lands at 1920..3840 with one.
        const int dx = wrap_x - origin_left;
        const int dy = wrap_y - origin_top;
        const Rect clip = Intersection(Moved(inside, dx, dy), canvas);
        if (clip.width == 0) continue;
        picture::CanvasPart moved = part;
        // The area moves by the same offset as the clip, so the picture's content stays under its
        // clip.
        moved.area = Moved(part.area, dx, dy);
        moved.clip = clip;
        tiled.push_back(moved);
      }
    }
  }
  return tiled;
}

}  // namespace dorvane::shell
