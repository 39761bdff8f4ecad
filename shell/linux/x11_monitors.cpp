/*
 * Asks the X server's RandR extension for its monitors over a connection opened for each call,
 * which the owner closes on every return. Monitor names come from their atoms.
 */
#include "shell/linux/x11_monitors.h"

#include <string>

#include "shell/linux/x11_owners.h"
#include "shell/monitor_order.h"

namespace dorvane::shell::linux_desktop {

std::vector<Monitor> XRandrMonitors() {
  std::vector<Monitor> monitors;
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display.Valid()) return monitors;
  Display* dpy = display.Get();
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // Monitors came with RandR 1.5; an older server would end the process at the unknown request.
  if (!XRRQueryExtension(dpy, &event_base, &error_base) || !XRRQueryVersion(dpy, &major, &minor) ||
      major < 1 || (major == 1 && minor < 5)) {
    return monitors;
  }
  int count = 0;
  // True asks for active monitors only. The owner frees the list, and `count` is set by the call.
  const XMonitorsOwner found(XRRGetMonitors(dpy, DefaultRootWindow(dpy), True, &count));
  for (int i = 0; found.Valid() && i < count; ++i) {
    const XRRMonitorInfo& info = found.Get()[i];
    // Empty monitors and ones whose atom has no name are skipped.
    if (info.width <= 0 || info.height <= 0) continue;
    const XMemoryOwner<char> name(XGetAtomName(dpy, info.name));
    if (!name.Valid()) continue;
    const Rect bounds{info.x, info.y, info.width, info.height};
    // X11's layout is in physical pixels, so bounds and pixels share the rectangle.
    monitors.push_back(Monitor{name.Get(), bounds, Size{info.width, info.height}});
  }
  OrderMonitors(monitors);
  return monitors;
}

}  // namespace dorvane::shell::linux_desktop
