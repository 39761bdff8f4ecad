#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/framework/backend/backend.h"

// Which display the Linux windows go to, decided before Qt is loaded: a run without a display that
// answers shows its reports on standard error and never loads Qt at all.
namespace dorvane::ui::backend {

struct DisplayChoice {
  bool usable = false;
  // The Qt platform to ask for ("xcb", "wayland"); empty: Qt's own choice, or the user's
  // QT_QPA_PLATFORM.
  std::string platform;
  std::string reason;  // why no display is usable
  // Which servers answered, for a backend that cannot use the one chosen.
  bool x_answers = false;
  bool wayland_answers = false;
};

// The display named by QT_QPA_PLATFORM, else DISPLAY and WAYLAND_DISPLAY, asked through the client
// libraries loaded for the question only.
DisplayChoice ChooseDisplay();

// The Qt platform to ask for on `display` (usable) when Qt has, or lacks, its Wayland plugin: the
// one chosen ("" for Qt's own choice), or "xcb" through Xwayland where a Wayland display would
// need the missing plugin. Nothing where no platform Qt has answers; `reason` then says why.
std::optional<std::string> QtPlatformFor(const DisplayChoice& display, bool has_wayland_plugin,
                                         std::string& reason);

// Qt's backend on `display` (usable), or, when Qt cannot show windows there, the standard error's
// with the reason. Linked in for the tests; the program loads it with the module "qt-windows".
std::unique_ptr<Backend> MakeQtBackend(const DisplayChoice& display);

// What the module "qt-windows" hands over through dorvane_qt_backend_module.
struct QtBackendModule {
  std::unique_ptr<Backend> (*make)(const DisplayChoice& display);
};

}  // namespace dorvane::ui::backend
