#pragma once

#include <string>

#include "platform/linux/desktop_detect.h"

// The ways a Linux session shows a wallpaper. Each returns true when the picture was handed over.
namespace dorvane::platform::linux_desktop {

// The desktop's GSettings keys (GNOME family, Cinnamon, MATE). `absolute_path` must be absolute.
// False for the other desktops, or when the schema or key is not installed or not writable.
bool SetWallpaperGSettings(Desktop desktop, const std::string& absolute_path);

// The X11 root window's background: the picture decoded and scaled to fill each monitor, kept
// after the program ends and announced through _XROOTPMAP_ID and ESETROOT_PMAP_ID. False without
// an X display or when the picture cannot be decoded; `reason` then says why.
bool SetWallpaperX11Root(const std::string& path, std::string& reason);

}  // namespace dorvane::platform::linux_desktop
