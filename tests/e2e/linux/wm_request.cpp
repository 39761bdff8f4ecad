// Asks the window manager what a user's click on a title bar asks, and reads what it offers:
//   wm_request maximize WINDOW_ID | restore WINDOW_ID   (_NET_WM_STATE, both directions)
//   wm_request workarea                                 prints "LEFT,TOP WIDTHxHEIGHT"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sends the _NET_WM_STATE client message to the root window with the substructure masks, which is
// how the window manager receives it. Action 1 adds the state and 0 removes it, both maximized
// atoms travel in one message, and XFlush pushes it out before the display is closed. Returns 0
// without waiting for the window manager to act.
int SetMaximized(Display* display, Window window, bool on) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return 0;
}

// Reads the first four CARDINALs of _NET_WORKAREA from the root window: left, top, width and
// height of the first desktop. Xlib hands format-32 data back as longs, hence the cast. Returns 1
// if the read fails or gives fewer than four values.
int PrintWorkArea(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long rest = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, "_NET_WORKAREA", False);
  if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &rest, &data) != Success ||
      count < 4) {
    if (data) XFree(data);
    return 1;
  }
  const auto* area = reinterpret_cast<const long*>(data);
  std::printf("%ld,%ld %ldx%ld\n", area[0], area[1], area[2], area[3]);
  XFree(data);
  return 0;
}

}  // namespace

// Exits with 2 on bad usage and 1 without a display. The window id is parsed with base 0, so
// hexadecimal ids such as 0x1a00003 are accepted.
int main(int argc, char** argv) {
  const bool window_request =
      argc == 3 && (std::strcmp(argv[1], "maximize") == 0 || std::strcmp(argv[1], "restore") == 0);
  if (!window_request && !(argc == 2 && std::strcmp(argv[1], "workarea") == 0)) {
    std::fprintf(stderr, "usage: wm_request maximize|restore WINDOW_ID | workarea\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int rc = window_request ? SetMaximized(display, std::strtoul(argv[2], nullptr, 0),
                                               std::strcmp(argv[1], "maximize") == 0)
                                : PrintWorkArea(display);
  XCloseDisplay(display);
  return rc;
}
