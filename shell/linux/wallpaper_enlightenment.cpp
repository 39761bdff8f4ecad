#include <gio/gio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/glib_owners.h"
#include "shell/linux/layout_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

constexpr int kCallTimeoutMs = 5000;
constexpr char kService[] = "org.enlightenment.wm.service";
constexpr char kObject[] = "/org/enlightenment/wm/RemoteObject";

std::string TakeMessage(GError* error) {
  const GErrorOwner owned(error);
  return owned.Valid() ? owned->message : "unknown error";
}

// A call to Enlightenment's object; it is the desktop and runs already, so it is not started.
Result<GVariantOwner> Call(GDBusConnection* bus, const char* interface, const char* method,
                           GVariant* arguments, const GVariantType* reply_type) {
  GError* error = nullptr;
  GVariantOwner reply(g_dbus_connection_call_sync(
      bus, kService, kObject, interface, method, arguments, reply_type,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error));
  if (!reply.Valid()) return Failure{{}, TakeMessage(error), FailureKind::kUnavailable};
  return reply;
}

// Each screen (zone, in the monitors' order) of each virtual desk gets its picture.
Result<void> Show(const std::vector<std::string>& zone_pictures) {
  for (const std::string& picture : zone_pictures) {
    if (!g_utf8_validate(picture.data(), static_cast<gssize>(picture.size()), nullptr)) {
      return Failure{{}, "the path is not UTF-8 text", FailureKind::kInvalidData};
    }
  }
  GError* error = nullptr;
  const GObjectOwner<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus.Valid()) {
    return Failure{{}, "no session bus: " + TakeMessage(error), FailureKind::kUnavailable};
  }
  const Result<GVariantOwner> count = Call(bus.Get(), "org.enlightenment.wm.Desktop",
                                           "GetVirtualCount", nullptr, G_VARIANT_TYPE("(ii)"));
  if (!count) return count.failure();
  gint32 columns = 0, rows = 0;
  g_variant_get(count->Get(), "(ii)", &columns, &rows);
  // A desk grid is a few desks wide; a larger answer is no Enlightenment's.
  if (columns < 1 || rows < 1 || columns > 64 || rows > 64) {
    return Failure{{}, "Enlightenment reports no desks", FailureKind::kInvalidData};
  }
  for (gint32 y = 0; y < rows; ++y) {
    for (gint32 x = 0; x < columns; ++x) {
      for (std::size_t zone = 0; zone < zone_pictures.size(); ++zone) {
        const Result<GVariantOwner> added =
            Call(bus.Get(), "org.enlightenment.wm.Desktop.Background", "Add",
                 g_variant_new("(iiiis)", 0, static_cast<gint32>(zone), x, y,
                               zone_pictures[zone].c_str()),
                 nullptr);
        if (!added) return added.failure();
      }
    }
  }
  return {};
}

}  // namespace

Result<void> SetWallpaperEnlightenment(const WallpaperLayout& layout,
                                       const std::vector<Monitor>& monitors) {
  const std::string* for_all = PictureOf(layout, "");
  const bool own_placement = layout.fit == Fit::kDesktop || layout.fit == Fit::kFill;
  if (for_all != nullptr && own_placement) {
    return Show(std::vector<std::string>(std::max<std::size_t>(monitors.size(), 1), *for_all));
  }
  if (monitors.empty()) {
    return Failure{{},
                   "the monitors are not known, so the placement cannot be made",
                   FailureKind::kUnavailable};
  }
  const Result<std::vector<std::string>> composed =
      ComposeEachMonitor(layout, monitors, "enlightenment");
  if (!composed) return composed.failure();
  if (Result<void> shown = Show(*composed); !shown) {
    DiscardComposed(*composed);
    return shown;
  }
  RemoveComposedExcept(*composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
