#pragma once

// The primary screen.
namespace dorvane::ui {

struct Screen {
  // Width and height of the primary screen in pixels, as the system reports them now.
  static int Width();
  static int Height();
};

}  // namespace dorvane::ui
