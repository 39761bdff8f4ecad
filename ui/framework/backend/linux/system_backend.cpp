// The Linux system backend: Qt's windows where a display answers, standard error elsewhere.
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ui/framework/backend/backend.h"
#include "ui/framework/backend/linux/display_choice.h"
#include "ui/framework/backend/null/null_backend.h"

namespace dorvane::ui::backend {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Connects to the display server of Qt's platform `platform` as its plugin would, and lets it go
// again: true when the server answered. Asked before QApplication exists, since Qt ends the
// process when no platform plugin can connect. The client libraries are loaded for the question
// only: without them the plugin could not connect either.
bool ServerAnswers(const std::string& platform) {
  const bool x = platform == "xcb";
  if (!x && !platform.starts_with("wayland")) return true;  // offscreen, vnc, ...: no server
  void* library = dlopen(x ? "libxcb.so.1" : "libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  bool answered = false;
  if (x) {
    auto connect = reinterpret_cast<void* (*)(const char*, int*)>(dlsym(library, "xcb_connect"));
    auto failed = reinterpret_cast<int (*)(void*)>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<void (*)(void*)>(dlsym(library, "xcb_disconnect"));
    if (connect && failed && disconnect) {
      void* connection = connect(nullptr, nullptr);  // never null; an error says it failed
      answered = failed(connection) == 0;
      disconnect(connection);
    }
  } else {
    auto connect = reinterpret_cast<void* (*)(const char*)>(dlsym(library, "wl_display_connect"));
    auto disconnect = reinterpret_cast<void (*)(void*)>(dlsym(library, "wl_display_disconnect"));
    if (connect && disconnect) {
      if (void* display = connect(nullptr)) {
        answered = true;
        disconnect(display);
      }
    }
  }
  dlclose(library);
  return answered;
}

}  // namespace

DisplayChoice ChooseDisplay() {
  // The user's choice stands: usable when one of its platforms (";" between them, options after
  // ":") answers.
  if (const std::string requested = Variable("QT_QPA_PLATFORM"); !requested.empty()) {
    for (std::size_t start = 0; start <= requested.size();) {
      const std::size_t end = std::min(requested.find(';', start), requested.size());
      const std::string entry = requested.substr(start, end - start);
      const std::string name = entry.substr(0, entry.find(':'));
      if (!name.empty() && ServerAnswers(name)) return {true, {}, {}};
      start = end + 1;
    }
    return {false, {}, "no display of QT_QPA_PLATFORM=" + requested + " answers"};
  }
  const std::string x_display = Variable("DISPLAY");
  const std::string wayland_display = Variable("WAYLAND_DISPLAY");
  if (x_display.empty() && wayland_display.empty()) {
    return {false, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"};
  }
  const bool x = !x_display.empty() && ServerAnswers("xcb");
  const bool wayland = !wayland_display.empty() && ServerAnswers("wayland");
  // Both answer: Qt chooses as it always does. One: Qt is kept from trying the other first.
  if (x && wayland) return {true, {}, {}, true, true};
  if (x || wayland) return {true, x ? "xcb" : "wayland", {}, x, wayland};
  std::string named;
  if (!x_display.empty()) named = "DISPLAY=" + x_display;
  if (!wayland_display.empty()) {
    named += (named.empty() ? "" : " or ") + std::string("WAYLAND_DISPLAY=") + wayland_display;
  }
  return {false, {}, "no display answers at " + named};
}

std::optional<std::string> QtPlatformFor(const DisplayChoice& display, bool has_wayland_plugin,
                                         std::string& reason) {
  const bool wayland_wanted =
      display.platform == "wayland" || (display.platform.empty() && display.wayland_answers);
  if (!wayland_wanted || has_wayland_plugin) return display.platform;
  if (display.x_answers) return std::string("xcb");
  reason =
      "Qt's Wayland platform plugin (package qt6-wayland) is not installed, and no X display "
      "answers";
  return std::nullopt;
}

Backend& SystemBackend() {
  static const std::unique_ptr<Backend> backend = []() -> std::unique_ptr<Backend> {
    const DisplayChoice display = ChooseDisplay();
    if (!display.usable) return MakeStderrBackend(display.reason);
    return MakeQtBackend(display);
  }();
  return *backend;
}

}  // namespace dorvane::ui::backend

#if defined(__SANITIZE_ADDRESS__)
// The system libraries under Qt (D-Bus, fontconfig, X) keep caches until the process ends, which
// LeakSanitizer would report as the program's leaks. Defined here, in the program itself, where
// the sanitizer looks for it, also when Qt comes with a module.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libQt6\nleak:libX11.so\nleak:libxcb\n"
         "leak:libglib-2.0.so\nleak:libgobject-2.0.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
