#include "ui/framework/backend/linux/display_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dorvane::ui::backend {
namespace {

// Which Qt platform the windows ask for, by the servers that answered and whether Qt has its
// Wayland plugin: a Wayland display without the plugin goes through Xwayland, or is refused with
// a reason that names the missing package.
struct PlatformCase {
  const char* name;
  DisplayChoice display;
  bool has_wayland_plugin;
  std::optional<std::string> platform;
};

TEST(QtPlatformFor, FollowsTheServersAndTheWaylandPlugin) {
  const DisplayChoice x_only{true, "xcb", {}, true, false};
  const DisplayChoice wayland_only{true, "wayland", {}, false, true};
  const DisplayChoice both{true, "", {}, true, true};
  const DisplayChoice users_choice{true, "", {}, false, false};  // QT_QPA_PLATFORM
  const PlatformCase cases[] = {
      {"X alone, with the plugin", x_only, true, "xcb"},
      {"X alone, without it", x_only, false, "xcb"},
      {"Wayland alone, with the plugin", wayland_only, true, "wayland"},
      {"Wayland alone, without it", wayland_only, false, std::nullopt},
      {"both, with the plugin: Qt chooses", both, true, ""},
      {"both, without it: Xwayland", both, false, "xcb"},
      {"the user's QT_QPA_PLATFORM stands", users_choice, false, ""},
  };
  for (const PlatformCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_EQ(QtPlatformFor(c.display, c.has_wayland_plugin, reason), c.platform);
    if (c.platform) {
      EXPECT_EQ(reason, "");
    } else {
      EXPECT_NE(reason.find("qt6-wayland"), std::string::npos) << reason;
    }
  }
}

}  // namespace
}  // namespace dorvane::ui::backend
