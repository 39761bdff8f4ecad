// The mechanisms of GIO, Xlib and Qt as the program has them: each in a module loaded the first
// time the session's desktop asks for one of them, so that a rotation loads only the library its
// desktop needs, and on sway or with the desktop unknown none.
#include <string>
#include <vector>

#include "platform/linux/program_module.h"
#include "shell/linux/address_opener.h"
#include "shell/linux/mechanism_modules.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_monitors.h"
#include "shell/linux/x11_outputs.h"

namespace dorvane::shell::linux_desktop {
namespace {

Result<const GioMechanisms*> Gio() {
  return platform::ProgramModuleTable<GioMechanisms>("gio-desktops", "dorvane_gio_mechanisms");
}

Result<const X11Mechanisms*> X11() {
  return platform::ProgramModuleTable<X11Mechanisms>("x11-desktop", "dorvane_x11_mechanisms");
}

Result<const AddressOpener*> Opener() {
  return platform::ProgramModuleTable<AddressOpener>("qt-windows", "dorvane_address_opener");
}

// A mechanism whose module is missing is unavailable, as one whose service does not answer: the
// next one is tried.
Failure Missing(const Failure& failure) {
  return Failure{{}, failure.Describe(), FailureKind::kUnavailable};
}

}  // namespace

Result<void> SetWallpaperGSettings(Mechanism settings, const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors) {
  const Result<const GioMechanisms*> module = Gio();
  if (!module) return Missing(module.failure());
  return (*module)->gsettings(settings, layout, monitors);
}

Result<void> SetWallpaperXfce(const WallpaperLayout& layout, const std::vector<Monitor>& monitors) {
  const Result<const GioMechanisms*> module = Gio();
  if (!module) return Missing(module.failure());
  return (*module)->xfce(layout, monitors);
}

Result<void> SetWallpaperPlasma(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors) {
  const Result<const GioMechanisms*> module = Gio();
  if (!module) return Missing(module.failure());
  return (*module)->plasma(layout, monitors);
}

Result<void> SetWallpaperPcmanfmQt(const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors) {
  const Result<const GioMechanisms*> module = Gio();
  if (!module) return Missing(module.failure());
  return (*module)->pcmanfm_qt(layout, monitors);
}

Result<void> SetWallpaperX11Root(const WallpaperLayout& layout) {
  const Result<const X11Mechanisms*> module = X11();
  if (!module) return Missing(module.failure());
  return (*module)->root_window(layout);
}

std::vector<Monitor> XRandrMonitors() {
  const Result<const X11Mechanisms*> module = X11();
  return module ? (*module)->monitors() : std::vector<Monitor>();
}

// XFCE names a fresh desktop's properties after the X outputs: the GIO module asks here.
XOutputs ConnectedXOutputs() {
  const Result<const X11Mechanisms*> module = X11();
  return module ? (*module)->outputs() : XOutputs();
}

Result<void> OpenAddressOnDesktop(const std::string& address) {
  const Result<const AddressOpener*> module = Opener();
  // xdg-open needs no toolkit, and takes the address as the user wrote it.
  if (!module) return StartDetached({"xdg-open", address});
  return (*module)->open(address);
}

std::string AddressUrl(const std::string& address) {
  const Result<const AddressOpener*> module = Opener();
  return module ? (*module)->url(address) : address;
}

}  // namespace dorvane::shell::linux_desktop
