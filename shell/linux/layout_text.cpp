/*
 * Translates a layout's fit into the setting value each Linux desktop uses, and picks the picture
 * a monitor shows. The four fit translators are independent lookups, and each answers none for
 * kDesktop so that the caller leaves that desktop's own choice alone. PictureOf and
 * NeedsWholeDesktopPicture read the layout's placed pictures, and XfceMonitorIndex maps an xfconf
 * monitor name onto the monitor list.
 */
#include "shell/linux/layout_text.h"

#include <charconv>

namespace dorvane::shell::linux_desktop {

const char* GSettingsPictureOption(Fit fit) {
  switch (fit) {
    case Fit::kDesktop:
      return nullptr;
    case Fit::kFill:
      return "zoom";
    case Fit::kFit:
      return "scaled";
    case Fit::kStretch:
      return "stretched";
    case Fit::kCenter:
      return "centered";
    case Fit::kTile:
      return "wallpaper";
    case Fit::kSpan:
      return "spanned";
  }
  // Reached only for a value outside the enumerators the switch names; it answers as kDesktop
  // does.
  return nullptr;
}

std::optional<int> XfceImageStyle(Fit fit) {
  switch (fit) {
    case Fit::kDesktop:
      return std::nullopt;
    case Fit::kCenter:
      return 1;
    case Fit::kTile:
      return 2;
    case Fit::kStretch:
      return 3;
    case Fit::kFit:
      return 4;
    case Fit::kFill:
      return 5;
    case Fit::kSpan:
      return 6;
  }
  return std::nullopt;
}

std::optional<int> PlasmaFillMode(Fit fit) {
  // Qt's Image.fillMode values, as the picture plug-in keeps them.
  switch (fit) {
    case Fit::kDesktop:
      return std::nullopt;
    case Fit::kStretch:
      return 0;
    case Fit::kFit:
      return 1;
    case Fit::kFill:
    case Fit::kSpan:  // each screen's share of the span is made to its size
      return 2;
    case Fit::kTile:
      return 3;
    case Fit::kCenter:
      return 6;
  }
  return std::nullopt;
}

const char* PcmanfmWallpaperMode(Fit fit) {
  switch (fit) {
    case Fit::kDesktop:
      return "";
    case Fit::kFill:
      return "zoom";
    case Fit::kFit:
      return "fit";
    case Fit::kStretch:
    case Fit::kSpan:  // the whole desktop's picture, made to its size
      return "stretch";
    case Fit::kCenter:
      return "center";
    case Fit::kTile:
      return "tile";
  }
  return "";
}

const std::string* PictureOf(const WallpaperLayout& layout, std::string_view monitor) {
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    // The first entry that matches wins, so a picture for every monitor listed before a named one
    // hides the named one.
    if (placed.monitor.empty() || placed.monitor == monitor) return &placed.path;
  }
  return nullptr;
}

bool NeedsWholeDesktopPicture(const WallpaperLayout& layout) {
  if (layout.fit == Fit::kSpan) return true;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    if (!placed.monitor.empty()) return true;
  }
  return false;
}

int XfceMonitorIndex(std::string_view xfce_name, const std::vector<Monitor>& monitors) {
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    if (monitors[i].name == xfce_name) return static_cast<int>(i);
  }
  // Not a monitor's name, so it is read as a whole decimal place. With three monitors, "2" gives
  // 2, while "2a", "-1", "3" and "" each give -1, because from_chars for unsigned takes no sign
  // and the whole text must be used.
  unsigned index = 0;
  const char* end = xfce_name.data() + xfce_name.size();
  const auto [stop, error] = std::from_chars(xfce_name.data(), end, index);
  if (xfce_name.empty() || error != std::errc() || stop != end || index >= monitors.size()) {
    return -1;
  }
  return static_cast<int>(index);
}

}  // namespace dorvane::shell::linux_desktop
