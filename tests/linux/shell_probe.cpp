// Runs one service of the Linux shell for the scripted tests, which look at what it left behind.
//   dorvane_shell_probe wallpaper PATH      SetDesktopWallpaper(PATH)
//   dorvane_shell_probe drawable-exists ID  exit 0 when the X drawable ID exists, 1 when not
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/shell.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "wallpaper") == 0) {
    dorvane::platform::SystemShell().SetDesktopWallpaper(argv[2]);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "drawable-exists") == 0) return DrawableExists(argv[2]);
  std::fputs("usage: dorvane_shell_probe wallpaper PATH | drawable-exists ID\n", stderr);
  return 2;
}
