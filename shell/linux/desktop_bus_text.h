#pragma once

#include <string>
#include <string_view>

// What the program sends to the XFCE and KDE Plasma desktops over D-Bus.
namespace dorvane::shell::linux_desktop {

// True for an xfconf property of the xfce4-desktop channel that holds the picture of one monitor
// and workspace: /backdrop/screen<n>/monitor<name>/workspace<n>/last-image.
bool IsXfceBackdropImage(std::string_view property);

// That property for X screen `screen`, monitor (output) `monitor` and workspace `workspace`.
std::string XfceBackdropImageProperty(int screen, std::string_view monitor, int workspace);

// `text` as a double-quoted JavaScript string literal: quotes, backslashes, control characters
// and the two line separators JavaScript counts as line ends are escaped.
std::string JsStringLiteral(std::string_view text);

// The Plasma shell script that shows the picture at `image_uri` on every desktop.
std::string PlasmaWallpaperScript(std::string_view image_uri);

}  // namespace dorvane::shell::linux_desktop
