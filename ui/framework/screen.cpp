#include "ui/framework/screen.h"

#include "platform/gui_backend.h"

namespace dorvane::ui {

int Screen::Width() {
  return platform::gui::CurrentBackend().ScreenSize().width;
}

int Screen::Height() {
  return platform::gui::CurrentBackend().ScreenSize().height;
}

}  // namespace dorvane::ui
