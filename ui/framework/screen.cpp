#include "ui/framework/screen.h"

#include <cmath>

#include "platform/gui_backend.h"

namespace dorvane::ui {

int Screen::Width() {
  return platform::gui::CurrentBackend().ScreenSize().width;
}

int Screen::Height() {
  return platform::gui::CurrentBackend().ScreenSize().height;
}

double Screen::PixelRatio() {
  const double ratio = platform::gui::CurrentBackend().DevicePixelRatio();
  return ratio > 0 ? ratio : 1.0;
}

int Screen::PixelWidth() {
  return static_cast<int>(std::lround(Width() * PixelRatio()));
}

int Screen::PixelHeight() {
  return static_cast<int>(std::lround(Height() * PixelRatio()));
}

}  // namespace dorvane::ui
