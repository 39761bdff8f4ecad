// Runs one service of the Linux shell for the scripted tests, which look at what it left behind.
//   dorvane_shell_probe wallpaper PATH      SetDesktopWallpaper(PATH); a failure on standard
//                                           error as the program reports it, exit 0
//   dorvane_shell_probe layout FIT PATH     SetWallpaperLayout: PATH on every monitor with FIT
//                                           (desktop, fill, fit, stretch, center, tile, span);
//                                           reported as wallpaper does
//   dorvane_shell_probe layout-each FIT NAME PATH...
//                                           the same with a picture per monitor NAME
//   dorvane_shell_probe monitors            Monitors(), a line "NAME X,Y WxH PWxPH" each; exit 1
//                                           with the failure on standard error
//   dorvane_shell_probe desktop-layout FIT [MONITOR=]PATH...
//                                           SetWallpaperLayout: FIT is desktop, fill, fit, stretch,
//                                           center, tile or span; a PATH without a MONITOR is for
//                                           every monitor; a failure as `wallpaper` reports it
//   dorvane_shell_probe desktop-monitors    Monitors(), one "NAME X Y WIDTH HEIGHT PX_WIDTH
//                                           PX_HEIGHT" line each; exit 1 with a failure
//   dorvane_shell_probe autostart LINK TARGET
//                                           WriteAutoStartLink(LINK, TARGET, "AUTO", its folder);
//                                           exit 1 with the failure on standard error
//   dorvane_shell_probe drawable-exists ID  exit 0 when the X drawable ID exists, 1 when not
//   dorvane_shell_probe tricky-names        the tricky file names, each ended by a NUL
//   dorvane_shell_probe x11root-layout FIT [MONITOR=]PATH...
//                                           the X root window's background from the layout (FIT
//                                           desktop, fill, fit, stretch, center, tile or span; a
//                                           PATH without a monitor for every monitor); a failure
//                                           on standard error, exit 1
//   dorvane_shell_probe root-pixmap-pixels X,Y...
//                                           the colour of each pixel of the pixmap _XROOTPMAP_ID
//                                           names, one "R G B" line each; exit 1 without one
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "shell/linux/wallpaper.h"
#include "shell/system_shell.h"
#include "tests/shell/linux/tricky_paths.h"

namespace {

int Handle(Display*, XErrorEvent*) {
  return 0;
}

int DrawableExists(const char* id) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSetErrorHandler(&Handle);
  Window root;
  int x, y;
  unsigned width, height, border, depth;
  const Status found = XGetGeometry(display, std::strtoul(id, nullptr, 0), &root, &x, &y, &width,
                                    &height, &border, &depth);
  XCloseDisplay(display);
  return found != 0 ? 0 : 1;
}

// 0..255 from the bits of `mask`.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while ((mask >> shift & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  return ((pixel & mask) >> shift) * 255 / top;
}

int RootPixmapPixels(int count, char** samples) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  XSetErrorHandler(&Handle);
  const Window root = DefaultRootWindow(display);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_XROOTPMAP_ID", True);
  int status = 1;
  if (property != 0 &&
      XGetWindowProperty(display, root, property, 0, 1, False, XA_PIXMAP, &type, &format, &items,
                         &remaining, &data) == Success &&
      type == XA_PIXMAP && items == 1) {
    const Pixmap pixmap = *reinterpret_cast<const Pixmap*>(data);
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    status = 0;
    for (int i = 0; i < count; ++i) {
      const int x = std::atoi(samples[i]);
      const char* comma = std::strchr(samples[i], ',');
      const int y = comma != nullptr ? std::atoi(comma + 1) : 0;
      XImage* image = XGetImage(display, pixmap, x, y, 1, 1, AllPlanes, ZPixmap);
      if (image == nullptr) {
        status = 1;
        break;
      }
      const unsigned long pixel = XGetPixel(image, 0, 0);
      std::printf("%lu %lu %lu\n", Channel(pixel, visual->red_mask),
                  Channel(pixel, visual->green_mask), Channel(pixel, visual->blue_mask));
      XDestroyImage(image);
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(display);
  return status;
}

std::optional<dorvane::Fit> FitNamed(const std::string& name) {
  using dorvane::Fit;
  static const std::pair<const char*, Fit> kFits[] = {
      {"desktop", Fit::kDesktop}, {"fill", Fit::kFill},     {"fit", Fit::kFit},
      {"stretch", Fit::kStretch}, {"center", Fit::kCenter}, {"tile", Fit::kTile},
      {"span", Fit::kSpan},
  };
  for (const auto& [text, fit] : kFits) {
    if (name == text) return fit;
  }
  return std::nullopt;
}

// FIT and its pictures: a picture is NAME=PATH when what comes before the first '=' has no '/'
// (paths are absolute or start with "./" in the tests), otherwise PATH for every monitor.
std::optional<dorvane::shell::WallpaperLayout> LayoutOf(int count, char** arguments) {
  const std::optional<dorvane::Fit> fit = FitNamed(arguments[0]);
  if (!fit) return std::nullopt;
  dorvane::shell::WallpaperLayout layout{*fit, {}};
  for (int i = 1; i < count; ++i) {
    const std::string argument = arguments[i];
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos && argument.find('/') > equals) {
      layout.pictures.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    } else {
      layout.pictures.push_back({std::string(), argument});
    }
  }
  return layout;
}

// `desktop-layout FIT [NAME=]PATH...`
int SetDesktopLayout(int count, char** arguments) {
  const std::optional<dorvane::shell::WallpaperLayout> layout = LayoutOf(count, arguments);
  if (!layout) return 2;
  const dorvane::Result<void> set = dorvane::shell::SystemShell().SetWallpaperLayout(*layout);
  if (!set) std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
  return 0;
}

// `layout` with one picture for all (count 1) or `layout-each` with NAME PATH pairs.
int SetLayout(bool each, int count, char** args) {
  const std::optional<dorvane::Fit> fit = FitNamed(args[0]);
  if (!fit || count < 2 || (each ? (count - 1) % 2 != 0 : count != 2)) return 2;
  dorvane::shell::WallpaperLayout layout{*fit, {}};
  if (each) {
    for (int i = 1; i + 1 < count; i += 2) layout.pictures.push_back({args[i], args[i + 1]});
  } else {
    layout.pictures.push_back({"", args[1]});
  }
  const dorvane::Result<void> set = dorvane::shell::SystemShell().SetWallpaperLayout(layout);
  if (!set) std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
  return 0;
}

// Monitors(), one line each: "NAME X,Y WxH PWxPH", or with `fields` its numbers apart.
int ListMonitors(bool fields) {
  const auto monitors = dorvane::shell::SystemShell().Monitors();
  if (!monitors) {
    std::fprintf(stderr, "%s\n", monitors.failure().Describe().c_str());
    return 1;
  }
  for (const dorvane::shell::Monitor& m : *monitors) {
    std::printf(fields ? "%s %d %d %d %d %d %d\n" : "%s %d,%d %dx%d %dx%d\n", m.name.c_str(),
                m.bounds.left, m.bounds.top, m.bounds.width, m.bounds.height, m.pixels.width,
                m.pixels.height);
  }
  return 0;
}

int SetRootLayout(int count, char** arguments) {
  const std::optional<dorvane::shell::WallpaperLayout> layout = LayoutOf(count, arguments);
  if (!layout) return 2;
  const dorvane::Result<void> set = dorvane::shell::linux_desktop::SetWallpaperX11Root(*layout);
  if (set) return 0;
  std::fprintf(stderr, "%s\n", set.failure().Describe().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (argc == 3 && command == "wallpaper") {
    const dorvane::Result<void> set = dorvane::shell::SystemShell().SetDesktopWallpaper(argv[2]);
    if (!set) std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
    return 0;
  }
  if (argc == 4 && command == "autostart") {
    const std::string target = argv[3];
    const dorvane::Result<void> written = dorvane::shell::SystemShell().WriteAutoStartLink(
        argv[2], target, "AUTO", target.substr(0, target.rfind('/') + 1));
    if (written) return 0;
    std::fprintf(stderr, "%s\n", written.failure().Describe().c_str());
    return 1;
  }
  if (argc >= 4 && (command == "layout" || command == "layout-each")) {
    const int status = SetLayout(command == "layout-each", argc - 2, argv + 2);
    if (status == 0) return 0;
  }
  if (argc == 2 && command == "monitors") return ListMonitors(false);
  if (argc >= 3 && command == "desktop-layout") return SetDesktopLayout(argc - 2, argv + 2);
  if (argc == 2 && command == "desktop-monitors") return ListMonitors(true);
  if (argc == 3 && command == "drawable-exists") return DrawableExists(argv[2]);
  if (argc >= 3 && command == "root-pixmap-pixels") return RootPixmapPixels(argc - 2, argv + 2);
  if (argc >= 4 && command == "x11root-layout") return SetRootLayout(argc - 2, argv + 2);
  if (argc == 2 && command == "tricky-names") {
    for (const std::string& name : dorvane::test::TrickyNames()) {
      std::fwrite(name.c_str(), 1, name.size() + 1, stdout);
    }
    return 0;
  }
  std::fputs(
      "usage: dorvane_shell_probe wallpaper PATH | layout FIT PATH | layout-each FIT NAME PATH... "
      "| desktop-layout FIT [MONITOR=]PATH... | monitors | desktop-monitors | "
      "autostart LINK TARGET | drawable-exists ID | "
      "root-pixmap-pixels X,Y... | "
      "tricky-names | x11root-layout FIT [MONITOR=]PATH...\n",
      stderr);
  return 2;
}
