/*
 * Lists the connected RandR outputs of the default screen by name, over a fresh connection. The
 * screen number is filled in even when RandR is absent.
 */
#include "shell/linux/x11_outputs.h"

#include "shell/linux/x11_owners.h"

namespace dorvane::shell::linux_desktop {
XOutputs ConnectedXOutputs() {
  XOutputs outputs;
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display.Valid()) return outputs;
  Display* dpy = display.Get();
  outputs.screen = DefaultScreen(dpy);
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(dpy, &event_base, &error_base)) return outputs;
  const XScreenResourcesOwner resources(
      XRRGetScreenResourcesCurrent(dpy, RootWindow(dpy, outputs.screen)));
  for (int i = 0; resources.Valid() && i < resources->noutput; ++i) {
    const XOutputInfoOwner info(XRRGetOutputInfo(dpy, resources.Get(), resources->outputs[i]));
    if (info.Valid() && info->connection == RR_Connected) {
      // The name is built from nameLen rather than relying on a terminating NUL.
      outputs.names.emplace_back(info->name, static_cast<std::size_t>(info->nameLen));
    }
  }
  return outputs;
}

}  // namespace dorvane::shell::linux_desktop
