#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

// What the program sends to the XFCE and KDE Plasma desktops over D-Bus.
namespace dorvane::shell::linux_desktop {

// True for an xfconf property of the xfce4-desktop channel that holds the picture of one monitor
// and workspace: /backdrop/screen<n>/monitor<name>/workspace<n>/last-image.
bool IsXfceBackdropImage(std::string_view property);

// The monitor's name in such a property ("HDMI-1" of ".../monitorHDMI-1/..."); "" for others.
std::string_view XfceBackdropMonitor(std::string_view property);

// The image-style property beside such a property (the same monitor and workspace).
std::string XfceImageStyleProperty(std::string_view image_property);

// That property for X screen `screen`, monitor (output) `monitor` and workspace `workspace`.
std::string XfceBackdropImageProperty(int screen, std::string_view monitor, int workspace);

// `text` as a double-quoted JavaScript string literal: quotes, backslashes, control characters
// and the two line separators JavaScript counts as line ends are escaped.
std::string JsStringLiteral(std::string_view text);

// The Plasma shell script that shows the picture at `image_uri` on every desktop.
std::string PlasmaWallpaperScript(std::string_view image_uri);

// A monitor for the Plasma shell: where it is, and the picture it shows ("" for none).
struct PlasmaScreenPicture {
  Rect geometry;
  std::string image_uri;
};

// The Plasma shell script that shows `image_uri` on every desktop with `fill_mode` (when given)
// as the picture plug-in's FillMode.
std::string PlasmaEverywhereScript(std::string_view image_uri, std::optional<int> fill_mode);

// The Plasma shell script that gives each desktop the picture of its screen's monitor, with
// `fill_mode` (when given). A screen is the monitor of the same geometry; where no geometry
// matches (a screen in logical units of a scaled Wayland output), the monitor at the screen's
// place among the screens ordered left to right, then top to bottom. `monitors` are in that order
// too. A desktop without a picture is left as it is.
std::string PlasmaScreensScript(const std::vector<PlasmaScreenPicture>& monitors,
                                std::optional<int> fill_mode);

}  // namespace dorvane::shell::linux_desktop
