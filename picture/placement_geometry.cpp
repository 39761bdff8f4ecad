#include "picture/placement_geometry.h"

#include <algorithm>
#include <limits>

namespace dorvane::picture {
namespace {

int64_t FloorDivide(int64_t value, int64_t denominator) {
  const int64_t quotient = value / denominator;
  return (value % denominator != 0 && value < 0) ? quotient - 1 : quotient;
}

int ToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Where a length `inner` starts when centred on a length `outer`, the odd pixel after it.
int64_t Centred(int64_t outer, int64_t inner) {
  return (outer - inner) / 2;
}

}  // namespace

int64_t ScaleRounded(int64_t value, int64_t numerator, int64_t denominator) {
  // value = whole * denominator + rest, so that no product exceeds what the result needs.
  const int64_t whole = FloorDivide(value, denominator);
  const int64_t rest = value - whole * denominator;
  const int64_t part = rest * numerator;  // |rest| < denominator: fits for int sized arguments
  return whole * numerator + FloorDivide(2 * part + denominator, 2 * denominator);
}

Rect AreaPixels(const Rect& area, const Rect& layout, Size pixels) {
  if (layout.width <= 0 || layout.height <= 0) return {};
  const auto x = [&](int64_t at) {
    return ScaleRounded(at - layout.left, pixels.width, layout.width);
  };
  const auto y = [&](int64_t at) {
    return ScaleRounded(at - layout.top, pixels.height, layout.height);
  };
  const int64_t left = x(area.left), top = y(area.top);
  const int64_t right = x(int64_t{area.left} + area.width);
  const int64_t bottom = y(int64_t{area.top} + area.height);
  return {ToInt(left), ToInt(top), ToInt(right - left), ToInt(bottom - top)};
}

Rect FillSourceRect(Size picture, Size area) {
  const int64_t pw = picture.width, ph = picture.height, aw = area.width, ah = area.height;
  Rect source{0, 0, picture.width, picture.height};
  if (pw * ah > ph * aw) {
    // Wider than the area: full height, the sides cut off (rounded to the nearest column).
    const int64_t width = std::clamp<int64_t>(ScaleRounded(ph, aw, ah), 1, pw);
    source.width = static_cast<int>(width);
    source.left = static_cast<int>(Centred(pw, width));
  } else if (pw * ah < ph * aw) {
    const int64_t height = std::clamp<int64_t>(ScaleRounded(pw, ah, aw), 1, ph);
    source.height = static_cast<int>(height);
    source.top = static_cast<int>(Centred(ph, height));
  }
  return source;
}

Placement PlacePicture(Fit fit, Size picture, const Rect& area) {
  const Rect whole{0, 0, picture.width, picture.height};
  switch (fit) {
    case Fit::kStretch:
      return {whole, area};
    case Fit::kFit: {
      const int64_t pw = picture.width, ph = picture.height, aw = area.width, ah = area.height;
      Rect destination = area;
      // Bars thinner than a pixel in all are not drawn: they would show as a black line.
      if (pw * ah > ph * aw && ph * aw <= (ah - 1) * pw) {
        // Wider than the area: full width, bars above and below.
        const int64_t height = std::clamp<int64_t>(ScaleRounded(ph, aw, pw), 1, ah);
        destination.height = static_cast<int>(height);
        destination.top = static_cast<int>(area.top + Centred(ah, height));
      } else if (pw * ah < ph * aw && pw * ah <= (aw - 1) * ph) {
        const int64_t width = std::clamp<int64_t>(ScaleRounded(pw, ah, ph), 1, aw);
        destination.width = static_cast<int>(width);
        destination.left = static_cast<int>(area.left + Centred(aw, width));
      }
      return {whole, destination};
    }
    case Fit::kCenter: {
      Placement placed{whole, area};
      // Along each axis: cut evenly where the picture is larger, framed where it is smaller.
      if (picture.width >= area.width) {
        placed.source.left = static_cast<int>(Centred(picture.width, area.width));
        placed.source.width = area.width;
      } else {
        placed.destination.left = static_cast<int>(area.left + Centred(area.width, picture.width));
        placed.destination.width = picture.width;
      }
      if (picture.height >= area.height) {
        placed.source.top = static_cast<int>(Centred(picture.height, area.height));
        placed.source.height = area.height;
      } else {
        placed.destination.top = static_cast<int>(area.top + Centred(area.height, picture.height));
        placed.destination.height = picture.height;
      }
      return placed;
    }
    case Fit::kTile:
      return {whole, {area.left, area.top, picture.width, picture.height}};
    case Fit::kDesktop:
    case Fit::kFill:
    case Fit::kSpan:
      break;
  }
  return {FillSourceRect(picture, {area.width, area.height}), area};
}

Rect Intersection(const Rect& a, const Rect& b) {
  const int64_t left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int64_t right = std::min(int64_t{a.left} + a.width, int64_t{b.left} + b.width);
  const int64_t bottom = std::min(int64_t{a.top} + a.height, int64_t{b.top} + b.height);
  if (right <= left || bottom <= top) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace dorvane::picture
