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
#include "picture/limits.h"
#include "picture/photo_orientation.h"
#include "picture/picture.h"
#include "picture/system_decoder.h"
#include "platform/file_bytes.h"
#include "shell/linux/root_canvas.h"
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

// The pixels drawn from, and what holds them: a photo decoded for the screen, or a bitmap drawn
// at the size it is shown.
struct ScreenPicture {
  picture::DecodedPhoto photo;
  std::vector<uint32_t> drawn;
  PixelSource source;
};

Failure Refused(std::string why, FailureKind kind = FailureKind::kInvalidData, long code = 0) {
  return Failure{{}, "cannot read the picture: " + std::move(why), kind, code};
}

// The size a bitmap is drawn at: as large as the largest monitor that fills with it needs, never
// larger than the bitmap itself nor than the one picture budget.
Size BitmapDrawSize(int32_t width, int32_t height, const std::vector<Rect>& monitors) {
  double scale = 0;
  for (const Rect& m : monitors) {
    scale = std::max(
        {scale, static_cast<double>(m.width) / width, static_cast<double>(m.height) / height});
  }
  scale = std::min(scale, 1.0);
  const double budget = static_cast<double>(picture::kMaxDecodedPhotoBytes / 4);
  const double pixels = scale * scale * width * height;
  if (pixels > budget) scale *= std::sqrt(budget / pixels);
  const auto side = [scale](int32_t length) {
    return static_cast<int>(std::clamp<double>(std::floor(length * scale), 1, length));
  };
  return {side(width), side(height)};
}

// The picture, read for monitors no larger than the screen, or why it cannot be read. Bitmaps are
// read by the program; the rest by the system's decoder, a JPEG at the smallest scale that still
// covers the screen, after the same checks of its claimed size as the preview's.
Result<ScreenPicture> ReadPicture(const std::string& path, int screen_width, int screen_height,
                                  const std::vector<Rect>& monitors) {
  // Refuses a pipe or a device unread, and never waits in opening one.
  Result<platform::FileBytes> read = platform::ReadFileBytes(path);
  if (!read) return Refused(read.failure().reason, read.failure().kind, read.failure().code);
  platform::FileBytes bytes = std::move(*read);
  if (bytes.size == 0) return Refused("the file is empty");
  const uint8_t* data = bytes.data.get();

  ScreenPicture result;
  if (bytes.size >= 2 && data[0] == 'B' && data[1] == 'M') {
    picture::Picture bitmap;
    try {
      bitmap.LoadFromBytes(std::move(bytes), picture::PictureKind::kBitmap);
    } catch (const Error& error) {
      return Refused(error.what());
    }
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return Refused("the picture is empty");
    const Size size = BitmapDrawSize(bitmap.Width(), bitmap.Height(), monitors);
    result.drawn.resize(static_cast<std::size_t>(size.width) * size.height);
    bitmap.StretchDraw(size.width, size.height, result.drawn.data(),
                       static_cast<std::size_t>(size.width));
    result.source = {result.drawn.data(), size.width, size.height,
                     static_cast<std::size_t>(size.width), picture::kUpright};
    return result;
  }

  const picture::PhotoOrientation orientation = picture::ReadPhotoOrientation(data, bytes.size);
  // A picture shown turned a quarter must cover the screen turned a quarter.
  const bool swapped = picture::SwapsAxes(orientation);
  Result<picture::DecodedPhoto> photo =
      picture::DecodePhoto(data, bytes.size, swapped ? screen_height : screen_width,
                           swapped ? screen_width : screen_height);
  if (!photo) return Refused(photo.failure().reason, photo.failure().kind);
  result.photo = std::move(*photo);
  const picture::DecodedPicture& pixels = result.photo.picture;
  result.source = {pixels.pixels.data(), pixels.width, pixels.height,
                   static_cast<std::size_t>(pixels.width), orientation};
  return result;
}

std::vector<Rect> Monitors(Display* display, Window root, int width, int height) {
  std::vector<Rect> rects;
  int event_base = 0, error_base = 0;
  if (XRRQueryExtension(display, &event_base, &error_base)) {
    int count = 0;
    const XMonitorsOwner monitors(XRRGetMonitors(display, root, True, &count));
    for (int i = 0; monitors.Valid() && i < count; ++i) {
      const XRRMonitorInfo& m = monitors.Get()[i];
      // Only the part on the screen counts.
      const int left = std::max(m.x, 0), top = std::max(m.y, 0);
      const int right = std::min(m.x + m.width, width), bottom = std::min(m.y + m.height, height);
      if (right > left && bottom > top) rects.push_back({left, top, right - left, bottom - top});
    }
  }
  if (rects.empty()) rects.push_back({0, 0, width, height});
  return rects;
}

unsigned long Channel(uint32_t value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
}

// The screen's image in its own pixel format, black, with each monitor's part of the picture
// drawn straight into it; nothing for visuals without direct colour.
XImageOwner ComposeScreen(Display* display, Visual* visual, int depth, int width, int height,
                          const PixelSource& picture, const std::vector<Rect>& monitors) {
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return XImageOwner();
  XImageOwner image(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 0));
  if (!image.Valid()) return XImageOwner();
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  // Zero is black in every direct-colour format. XDestroyImage frees it.
  image->data = static_cast<char*>(std::calloc(bytes, 1));
  if (image->data == nullptr) return XImageOwner();

  const bool native_order =
      (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
  const bool same_bytes = image->bits_per_pixel == 32 && native_order &&
                          visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                          visual->blue_mask == 0xFF;
  XImage* const target = image.Get();
  for (const Rect& monitor : monitors) {
    DrawFilled(picture, monitor.width, monitor.height, [&](int32_t y, const uint32_t* row) {
      const int screen_y = monitor.top + y;
      if (same_bytes) {
        // 0x00RRGGBB in native order: the screen's own bytes.
        std::memcpy(target->data + static_cast<std::size_t>(target->bytes_per_line) * screen_y +
                        static_cast<std::size_t>(monitor.left) * 4,
                    row, static_cast<std::size_t>(monitor.width) * 4);
        return;
      }
      for (int x = 0; x < monitor.width; ++x) {
        const uint32_t rgb = row[x];
        XPutPixel(target, monitor.left + x, screen_y,
                  Channel(rgb >> 16 & 0xFF, visual->red_mask) |
                      Channel(rgb >> 8 & 0xFF, visual->green_mask) |
                      Channel(rgb & 0xFF, visual->blue_mask));
      }
    });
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

Result<void> SetWallpaperX11Root(const std::string& path) {
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display.Valid()) return Failure{{}, "no X display", FailureKind::kUnavailable};
  Display* dpy = display.Get();
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
  const int depth = DefaultDepth(dpy, screen);
  const std::vector<Rect> monitors = Monitors(dpy, root, width, height);

  XImageOwner image;
  {
    // The picture's pixels go once the screen's image holds them.
    const Result<ScreenPicture> read = ReadPicture(path, width, height, monitors);
    if (!read) return read.failure();
    image = ComposeScreen(dpy, DefaultVisual(dpy, screen), depth, width, height, read->source,
                          monitors);
  }
  if (!image.Valid()) {
    return Failure{{}, "the screen's colour format is not supported", FailureKind::kUnsupported};
  }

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
