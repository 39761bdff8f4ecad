#pragma once

// The primary screen.
namespace dorvane::ui {

struct Screen {
  // Width and height of the primary screen in the windows' pixels, as the system reports them now.
  static int Width();
  static int Height();
  // The same in the screen's own pixels, where the system scales the windows' pixels itself.
  static int PixelWidth();
  static int PixelHeight();
  // Screen pixels per window pixel (1 unless the system scales the windows).
  static double PixelRatio();
};

}  // namespace dorvane::ui
