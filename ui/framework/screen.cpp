/*
 * Asks the current backend for the primary screen's size and pixel ratio on every call, without
 * caching anything; the screen-pixel sizes are the window-pixel sizes times the ratio, rounded to
 * nearest.
 */
#include "ui/framework/screen.h"

#include <cmath>

#include "ui/framework/backend/backend.h"

namespace dorvane::ui {

int Screen::Width() {
  return ui::backend::CurrentBackend().ScreenSize().width;
}

int Screen::Height() {
  return ui::backend::CurrentBackend().ScreenSize().height;
}

double Screen::PixelRatio() {
  const double ratio = ui::backend::CurrentBackend().DevicePixelRatio();
  // A ratio of zero or less from the backend is treated as 1.
  return ratio > 0 ? ratio : 1.0;
}

int Screen::PixelWidth() {
  // For example, a width of 1280 at ratio 1.25 gives 1600.
  return static_cast<int>(std::lround(Width() * PixelRatio()));
}

int Screen::PixelHeight() {
  return static_cast<int>(std::lround(Height() * PixelRatio()));
}

}  // namespace dorvane::ui
