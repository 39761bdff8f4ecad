#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/placement.h"
#include "shell/shell.h"

// How the Linux desktops name a layout's fit, and which picture a monitor of the layout shows.
namespace dorvane::shell::linux_desktop {

// The picture-options value of the GNOME family, Cinnamon and MATE; nullptr for kDesktop.
const char* GSettingsPictureOption(Fit fit);

// xfce4-desktop's image-style; none for kDesktop.
std::optional<int> XfceImageStyle(Fit fit);

// The FillMode of Plasma's picture plug-in; none for kDesktop.
std::optional<int> PlasmaFillMode(Fit fit);

// pcmanfm-qt's wallpaper mode; "" (the desktop's own) for kDesktop.
const char* PcmanfmWallpaperMode(Fit fit);

// The picture the monitor named `monitor` shows: the layout's picture for every monitor, or the
// one named after it; nullptr when the layout gives it none.
const std::string* PictureOf(const WallpaperLayout& layout, std::string_view monitor);

// True when one picture cannot say the layout to a desktop that shows one picture over all its
// monitors: pictures by monitor, or one spanned over all of them.
bool NeedsWholeDesktopPicture(const WallpaperLayout& layout);

// The monitor an xfconf monitor name stands for ("HDMI-1" of "monitorHDMI-1", or "0" of
// "monitor0"): the one with that name, else for a number the one at that place; -1 for none.
int XfceMonitorIndex(std::string_view xfce_name, const std::vector<Monitor>& monitors);

}  // namespace dorvane::shell::linux_desktop
