#pragma once

#include <string>

#include "platform/linux/desktop_detect.h"

// The ways a Linux session shows a wallpaper. Each returns true when the picture was handed over;
// each of the desktops' own wants an absolute path.
namespace dorvane::platform::linux_desktop {

// The desktop's GSettings keys (GNOME family, Cinnamon, MATE). `absolute_path` must be absolute.
// False for the other desktops, or when the schema or key is not installed or not writable.
bool SetWallpaperGSettings(Desktop desktop, const std::string& absolute_path);

// XFCE's xfconf, over D-Bus: every monitor and workspace of the xfce4-desktop channel that has a
// picture gets this one. False when xfconf does not answer or knows no such property.
bool SetWallpaperXfce(const std::string& absolute_path);

// KDE Plasma's shell, over D-Bus: a script that shows the picture on every desktop.
bool SetWallpaperPlasma(const std::string& absolute_path);

// The X11 root window's background: the picture decoded and scaled to fill each monitor, kept
// after the program ends and announced through _XROOTPMAP_ID and ESETROOT_PMAP_ID. False without
// an X display or when the picture cannot be decoded; `reason` then says why.
bool SetWallpaperX11Root(const std::string& path, std::string& reason);

}  // namespace dorvane::platform::linux_desktop
