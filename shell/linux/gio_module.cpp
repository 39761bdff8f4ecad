// The entry of the module "gio-desktops".
#include "shell/linux/mechanism_modules.h"
#include "shell/linux/wallpaper.h"

// Returns a function-local static built once, so the pointer stays valid for the whole process;
// the four setters fill GioMechanisms' fields in declaration order.
extern "C" const dorvane::shell::linux_desktop::GioMechanisms* dorvane_gio_mechanisms() {
  namespace desktop = dorvane::shell::linux_desktop;
  static const desktop::GioMechanisms module{
      &desktop::SetWallpaperGSettings, &desktop::SetWallpaperXfce, &desktop::SetWallpaperPlasma,
      &desktop::SetWallpaperPcmanfmQt};
  return &module;
}
