#include <X11/Xatom.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/geometry.h"
#include "picture/compose.h"
#include "shell/composed_wallpaper.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_owners.h"

namespace dorvane::shell::linux_desktop {
namespace {

class GcHolder {
 public:
  GcHolder(Display* display, Drawable drawable)
      : display_(display), gc_(XCreateGC(display, drawable, 0, nullptr)) {}
  GcHolder(const GcHolder&) = delete;
  GcHolder& operator=(const GcHolder&) = delete;
  ~GcHolder() { XFreeGC(display_, gc_); }
  GC get() const { return gc_; }

 private:
  Display* display_;
  GC gc_;
};

// Xlib's default error handler ends the process; while this lives, errors are counted instead
// (an old pixmap id may name nothing any more, for instance).
class ErrorTrap {
 public:
  ErrorTrap() : previous_(XSetErrorHandler(&ErrorTrap::Handle)) { errors_ = 0; }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  ~ErrorTrap() { XSetErrorHandler(previous_); }
  int Errors() const { return errors_; }

 private:
  static int Handle(Display*, XErrorEvent*) {
    ++errors_;
    return 0;
  }
  static inline int errors_ = 0;
  XErrorHandler previous_;
};

// The RandR monitors, each cut to the part on the screen, or the whole screen when there are
// none. On X11 the layout's units are the screen's pixels.
std::vector<Monitor> ScreenMonitors(Display* display, Window root, int width, int height) {
  std::vector<Monitor> monitors;
  int event_base = 0, error_base = 0;
  if (XRRQueryExtension(display, &event_base, &error_base)) {
    int count = 0;
    const XMonitorsOwner found(XRRGetMonitors(display, root, True, &count));
    for (int i = 0; found.Valid() && i < count; ++i) {
      const XRRMonitorInfo& m = found.Get()[i];
      const int left = std::max(m.x, 0), top = std::max(m.y, 0);
      const int right = std::min(m.x + m.width, width), bottom = std::min(m.y + m.height, height);
      if (right <= left || bottom <= top) continue;
      const XMemoryOwner<char> name(m.name != None ? XGetAtomName(display, m.name) : nullptr);
      monitors.push_back({name.Valid() ? name.Get() : "",
                          {left, top, right - left, bottom - top},
                          {right - left, bottom - top}});
    }
  }
  if (monitors.empty()) monitors.push_back({"", {0, 0, width, height}, {width, height}});
  return monitors;
}

unsigned long Channel(uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
}

// The screen's image in its own pixel format, black, with the layout composed into it: straight
// into the image when it keeps 0x00RRGGBB in this machine's byte order, otherwise each monitor
// composed on its own and converted. Nothing for visuals without direct colour.
Result<XImageOwner> ComposeScreen(Display* display, Visual* visual, int depth, int width,
                                  int height, const std::vector<Monitor>& monitors,
                                  const WallpaperLayout& layout) {
  const Failure unsupported{
      {}, "the screen's colour format is not supported", FailureKind::kUnsupported};
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return unsupported;
  XImageOwner image(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 0));
  if (!image.Valid()) return unsupported;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  // Zero is black in every direct-colour format. XDestroyImage frees it.
  image->data = static_cast<char*>(std::calloc(bytes, 1));
  if (image->data == nullptr) return Failure{{}, "no memory for the screen's image"};

  const bool native_order =
      (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
  const bool same_bytes = image->bits_per_pixel == 32 && native_order &&
                          visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                          visual->blue_mask == 0xFF && image->bytes_per_line % 4 == 0;
  const Rect screen{0, 0, width, height};
  if (same_bytes) {
    const Result<void> composed =
        picture::ComposeCanvas(DesktopParts(monitors, layout), {screen, {width, height}},
                               {reinterpret_cast<uint32_t*>(image->data),
                                static_cast<std::size_t>(image->bytes_per_line) / 4});
    if (!composed) return composed.failure();
    return image;
  }
  XImage* const target = image.Get();
  for (const Monitor& monitor : monitors) {
    const Rect& m = monitor.bounds;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(m.width) * m.height);
    const Result<void> composed =
        picture::ComposeCanvas(MonitorParts(monitor, monitors, layout), {m, {m.width, m.height}},
                               {pixels.data(), static_cast<std::size_t>(m.width)});
    if (!composed) return composed.failure();
    for (int y = 0; y < m.height; ++y) {
      for (int x = 0; x < m.width; ++x) {
        const uint32_t rgb = pixels[static_cast<std::size_t>(y) * m.width + x];
        XPutPixel(target, m.left + x, m.top + y,
                  Channel(rgb >> 16 & 0xFF, visual->red_mask) |
                      Channel(rgb >> 8 & 0xFF, visual->green_mask) |
                      Channel(rgb & 0xFF, visual->blue_mask));
      }
    }
  }
  return image;
}

// The pixmap a root property names, or 0.
Pixmap ReadPixmapProperty(Display* display, Window root, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &count,
                         &remaining, &data) != Success) {
    return 0;
  }
  const XMemoryOwner<unsigned char> owned(data);
  if (type != XA_PIXMAP || format != 32 || count != 1 || data == nullptr) return 0;
  return *reinterpret_cast<const Pixmap*>(data);
}

}  // namespace

Result<void> SetWallpaperX11Root(const WallpaperLayout& layout) {
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display.Valid()) return Failure{{}, "no X display", FailureKind::kUnavailable};
  Display* dpy = display.Get();
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
  const int depth = DefaultDepth(dpy, screen);
  const std::vector<Monitor> monitors = ScreenMonitors(dpy, root, width, height);

  // The root window has no placement of its own: the desktop's is to fill each monitor.
  WallpaperLayout placed = layout;
  if (placed.fit == Fit::kDesktop) placed.fit = Fit::kFill;
  Result<XImageOwner> composed =
      ComposeScreen(dpy, DefaultVisual(dpy, screen), depth, width, height, monitors, placed);
  if (!composed) return composed.failure();
  const XImageOwner image = std::move(*composed);

  const ErrorTrap trap;
  const Pixmap pixmap = XCreatePixmap(dpy, root, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
  {
    const GcHolder gc(dpy, pixmap);
    XPutImage(dpy, pixmap, gc.get(), image.Get(), 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
  }

  const Atom root_pmap = XInternAtom(dpy, "_XROOTPMAP_ID", False);
  const Atom esetroot_pmap = XInternAtom(dpy, "ESETROOT_PMAP_ID", False);
  XGrabServer(dpy);
  // A previous wallpaper set this way lives on in the client that kept it; when both properties
  // name it, no one else claims it, and killing that client frees it.
  const Pixmap old_root = ReadPixmapProperty(dpy, root, root_pmap);
  const Pixmap old_esetroot = ReadPixmapProperty(dpy, root, esetroot_pmap);
  if (old_root != 0 && old_root == old_esetroot && old_root != pixmap) XKillClient(dpy, old_root);
  // A stale id makes the kill fail, which costs nothing.
  XSync(dpy, False);
  const int errors_before = trap.Errors();

  XChangeProperty(dpy, root, root_pmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XChangeProperty(dpy, root, esetroot_pmap, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pixmap), 1);
  XSetWindowBackgroundPixmap(dpy, root, pixmap);
  XClearWindow(dpy, root);
  XUngrabServer(dpy);
  // The pixmap must outlive this connection.
  XSetCloseDownMode(dpy, RetainPermanent);
  XSync(dpy, False);
  if (trap.Errors() != errors_before) return Failure{{}, "the X server refused the background"};
  return {};
}

}  // namespace dorvane::shell::linux_desktop
