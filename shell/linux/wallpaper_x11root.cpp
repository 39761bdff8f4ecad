#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// Qt before Xlib: Xlib's macros (None, Bool, Status) collide with Qt's names.
// clang-format off
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <X11/Xatom.h>
// clang-format on

#include "platform/posix/posix_util.h"
#include "shell/linux/fill_geometry.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_owners.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Largest decoded picture, in megabytes: the reader checks the dimensions against it before it
// takes any memory.
constexpr int kPictureAllocationLimitMb = 1024;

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

// The reader's limit is process-wide; the windows may want their own.
class AllocationLimit {
 public:
  explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit()) {
    QImageReader::setAllocationLimit(megabytes);
  }
  AllocationLimit(const AllocationLimit&) = delete;
  AllocationLimit& operator=(const AllocationLimit&) = delete;
  ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }

 private:
  int previous_;
};

// The picture, or why it cannot be read.
Result<QImage> ReadPicture(const std::string& path) {
  const auto refused = [](std::string why, FailureKind kind = FailureKind::kInvalidData,
                          int code = 0) {
    return Failure{{}, "cannot read the picture: " + why, kind, code};
  };
  // A pipe or a device named like a picture could keep the reader waiting for ever: the file is
  // opened without waiting and read only when it is a regular file.
  platform::posix::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.Valid()) {
    const Failure failure = platform::posix::PosixError(path, errno);
    return refused(failure.reason, failure.kind, static_cast<int>(failure.code));
  }
  struct stat info;
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return refused("Not a regular file");
  }
  QFile file;
  if (!file.open(fd.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    return refused(file.errorString().toStdString(), FailureKind::kOther);
  }
  fd.Release();  // the file closes it now
  const AllocationLimit limit(kPictureAllocationLimitMb);
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  QImage picture = reader.read();
  if (picture.isNull()) return refused(reader.errorString().toStdString());
  return picture;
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

QImage Compose(const QImage& picture, const std::vector<Rect>& monitors, int width, int height) {
  QImage canvas(width, height, QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  for (const Rect& monitor : monitors) {
    const Rect source =
        FillSourceRect(picture.width(), picture.height(), monitor.width, monitor.height);
    const QImage part =
        picture.copy(source.left, source.top, source.width, source.height)
            .scaled(monitor.width, monitor.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(monitor.left, monitor.top, part);
  }
  return canvas;
}

unsigned long Channel(int value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const unsigned long top = mask >> shift;
  return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
}

// The canvas in the screen's own pixel format; nothing for visuals without direct colour.
XImageOwner ToXImage(Display* display, Visual* visual, int depth, const QImage& canvas) {
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return XImageOwner();
  const int width = canvas.width(), height = canvas.height();
  XImageOwner image(XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32,
                                 0));
  if (!image.Valid()) return XImageOwner();
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * height;
  image->data = static_cast<char*>(std::malloc(bytes));  // XDestroyImage frees it
  if (image->data == nullptr) return XImageOwner();

  const bool native_order =
      (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
  if (image->bits_per_pixel == 32 && native_order && visual->red_mask == 0xFF0000 &&
      visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF) {
    // Format_RGB32 is 0xffRRGGBB in native order: the same bytes.
    for (int y = 0; y < height; ++y) {
      std::memcpy(image->data + static_cast<std::size_t>(image->bytes_per_line) * y,
                  canvas.constScanLine(y), static_cast<std::size_t>(width) * 4);
    }
    return image;
  }
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb rgb = line[x];
      XPutPixel(image.Get(), x, y,
                Channel(qRed(rgb), visual->red_mask) | Channel(qGreen(rgb), visual->green_mask) |
                    Channel(qBlue(rgb), visual->blue_mask));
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

Result<void> SetWallpaperX11Root(const std::string& path) {
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display.Valid()) return Failure{{}, "no X display", FailureKind::kUnavailable};
  const Result<QImage> read = ReadPicture(path);
  if (!read) return read.failure();
  const QImage& picture = *read;

  Display* dpy = display.Get();
  const ErrorTrap trap;
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  const int width = DisplayWidth(dpy, screen), height = DisplayHeight(dpy, screen);
  const int depth = DefaultDepth(dpy, screen);

  const QImage canvas = Compose(picture, Monitors(dpy, root, width, height), width, height);
  const auto image = ToXImage(dpy, DefaultVisual(dpy, screen), depth, canvas);
  if (!image.Valid()) {
    return Failure{{}, "the screen's colour format is not supported", FailureKind::kUnsupported};
  }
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
