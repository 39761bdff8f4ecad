#pragma once

// Owners of what Xlib and RandR hand out, each released by the function X gives for it. Include
// after any Qt header: Xlib's macros clash with Qt's names.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
// clang-format on

#include "base/unique_handle.h"

namespace dorvane::shell::linux_desktop {

// XDestroyImage is a macro; an owner needs a function.
inline int DestroyXImage(XImage* image) {
  return XDestroyImage(image);
}

using DisplayOwner = UniquePointer<Display, &XCloseDisplay>;
// Memory Xlib allocated for a reply (a property's value, for one).
template <typename T>
using XMemoryOwner = UniquePointer<T, &XFree>;
using XImageOwner = UniquePointer<XImage, &DestroyXImage>;
using XMonitorsOwner = UniquePointer<XRRMonitorInfo, &XRRFreeMonitors>;
using XScreenResourcesOwner = UniquePointer<XRRScreenResources, &XRRFreeScreenResources>;
using XOutputInfoOwner = UniquePointer<XRROutputInfo, &XRRFreeOutputInfo>;

}  // namespace dorvane::shell::linux_desktop
