#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_outputs.h"
#include "shell/shell.h"

// The desktop mechanisms that need a library of their own, as their modules hand them over: the
// program loads a module only when the session's desktop asks for one of its mechanisms.
namespace dorvane::shell::linux_desktop {

// The module "gio-desktops": GSettings and the desktops' D-Bus interfaces, through GIO.
struct GioMechanisms {
  Result<void> (*gsettings)(Mechanism settings, const WallpaperLayout& layout,
                            const std::vector<Monitor>& monitors);
  Result<void> (*xfce)(const WallpaperLayout& layout, const std::vector<Monitor>& monitors);
  Result<void> (*plasma)(const WallpaperLayout& layout, const std::vector<Monitor>& monitors);
  Result<void> (*pcmanfm_qt)(const WallpaperLayout& layout, const std::vector<Monitor>& monitors);
};

// The module "x11-desktop": the root window and RandR's monitors and outputs, through Xlib.
struct X11Mechanisms {
  Result<void> (*root_window)(const WallpaperLayout& layout);
  std::vector<Monitor> (*monitors)();
  XOutputs (*outputs)();
};

// In the module "qt-windows": the toolkit's opener of addresses, which only a window of the program
// asks for.
struct AddressOpener {
  Result<void> (*open)(const std::string& address);
  std::string (*url)(const std::string& address);
};

}  // namespace dorvane::shell::linux_desktop
