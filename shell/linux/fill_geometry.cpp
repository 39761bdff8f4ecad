#include "shell/linux/fill_geometry.h"

#include <algorithm>
#include <cstdint>

namespace dorvane::shell::linux_desktop {

Rect FillSourceRect(int picture_width, int picture_height, int area_width, int area_height) {
  const int64_t pw = picture_width, ph = picture_height, aw = area_width, ah = area_height;
  Rect source{0, 0, picture_width, picture_height};
  if (pw * ah > ph * aw) {
    // Wider than the area: full height, the sides cut off (rounded to the nearest column).
    const int64_t width = std::clamp<int64_t>((2 * ph * aw + ah) / (2 * ah), 1, pw);
    source.width = static_cast<int>(width);
    source.left = static_cast<int>((pw - width) / 2);
  } else if (pw * ah < ph * aw) {
    const int64_t height = std::clamp<int64_t>((2 * pw * ah + aw) / (2 * aw), 1, ph);
    source.height = static_cast<int>(height);
    source.top = static_cast<int>((ph - height) / 2);
  }
  return source;
}

}  // namespace dorvane::shell::linux_desktop
