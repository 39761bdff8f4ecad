#pragma once

// Sizes and rectangles in pixels, one type each for every layer: the framework's bounds, the
// preview's fitted size and the monitors a wallpaper is composed for.
namespace dorvane {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

}  // namespace dorvane
