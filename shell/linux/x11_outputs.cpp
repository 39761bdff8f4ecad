#include "shell/linux/x11_outputs.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <memory>

namespace dorvane::shell::linux_desktop {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ResourcesFreer {
  void operator()(XRRScreenResources* resources) const { XRRFreeScreenResources(resources); }
};
struct OutputInfoFreer {
  void operator()(XRROutputInfo* info) const { XRRFreeOutputInfo(info); }
};

}  // namespace

XOutputs ConnectedXOutputs() {
  XOutputs outputs;
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return outputs;
  Display* dpy = display.get();
  outputs.screen = DefaultScreen(dpy);
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(dpy, &event_base, &error_base)) return outputs;
  const std::unique_ptr<XRRScreenResources, ResourcesFreer> resources(
      XRRGetScreenResourcesCurrent(dpy, RootWindow(dpy, outputs.screen)));
  for (int i = 0; resources && i < resources->noutput; ++i) {
    const std::unique_ptr<XRROutputInfo, OutputInfoFreer> info(
        XRRGetOutputInfo(dpy, resources.get(), resources->outputs[i]));
    if (info && info->connection == RR_Connected) {
      outputs.names.emplace_back(info->name, static_cast<std::size_t>(info->nameLen));
    }
  }
  return outputs;
}

}  // namespace dorvane::shell::linux_desktop
