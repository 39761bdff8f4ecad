// The entry of the module "x11-desktop".
#include "shell/linux/mechanism_modules.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_monitors.h"
#include "shell/linux/x11_outputs.h"

// C linkage keeps the symbol's name unmangled. The static table is made on the first call and
// lives until the process ends, so the returned pointer stays valid.
extern "C" const dorvane::shell::linux_desktop::X11Mechanisms* dorvane_x11_mechanisms() {
  namespace desktop = dorvane::shell::linux_desktop;
  static const desktop::X11Mechanisms module{&desktop::SetWallpaperX11Root,
                                             &desktop::XRandrMonitors, &desktop::ConnectedXOutputs};
  return &module;
}
