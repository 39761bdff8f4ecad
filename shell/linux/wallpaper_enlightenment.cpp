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
// `remote_error`, when given, receives the D-Bus name of the error Enlightenment answered.
Result<GVariantOwner> Call(GDBusConnection* bus, const char* interface, const char* method,
                           GVariant* arguments, const GVariantType* reply_type,
                           std::string* remote_error = nullptr) {
  GError* error = nullptr;
  GVariantOwner reply(g_dbus_connection_call_sync(
      bus, kService, kObject, interface, method, arguments, reply_type,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &error));
  if (reply.Valid()) return reply;
  const GErrorOwner owned(error);
  if (remote_error != nullptr && owned.Valid() && g_dbus_error_is_remote_error(error)) {
    const GTextOwner name(g_dbus_error_get_remote_error(error));
    if (name.Valid()) *remote_error = name.Get();
  }
  return Failure{{}, owned.Valid() ? owned->message : "unknown error", FailureKind::kUnavailable};
}

// Gives one zone of one desk its picture. Enlightenment 0.19 and later take (zone, desk_x,
// desk_y, path) and refuse more; E17 and its forks (Moksha) take a container first and answer a
// call without it as done while doing nothing. So the older form goes first, until refused.
Result<void> AddBackground(GDBusConnection* bus, bool& with_container, gint32 zone, gint32 x,
                           gint32 y, const std::string& picture) {
  constexpr char kBackground[] = "org.enlightenment.wm.Desktop.Background";
  if (with_container) {
    std::string refusal;
    const Result<GVariantOwner> added =
        Call(bus, kBackground, "Add", g_variant_new("(iiiis)", 0, zone, x, y, picture.c_str()),
             nullptr, &refusal);
    if (added) return {};
    if (refusal != "org.freedesktop.DBus.Error.InvalidSignature" &&
        refusal != "org.freedesktop.DBus.Error.InvalidArgs") {
      return added.failure();
    }
    with_container = false;
  }
  const Result<GVariantOwner> added =
      Call(bus, kBackground, "Add", g_variant_new("(iiis)", zone, x, y, picture.c_str()), nullptr);
  if (!added) return added.failure();
  return {};
}

// Whether Enlightenment can be handed `path`: a D-Bus string is UTF-8, and Enlightenment accepts
// a path with a backslash but shows nothing for it, leaving the screen black.
Result<void> CanBeHanded(const std::string& path) {
  if (!g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) {
    return Failure{{}, "the path is not UTF-8 text", FailureKind::kInvalidData};
  }
  if (path.find('\\') != std::string::npos) {
    return Failure{{}, "it cannot show a path that holds a backslash", FailureKind::kInvalidData};
  }
  return {};
}

// Each screen (zone, in the monitors' order) of each virtual desk gets its picture.
Result<void> Show(const std::vector<std::string>& zone_pictures) {
  for (const std::string& picture : zone_pictures) {
    if (Result<void> handed = CanBeHanded(picture); !handed) return handed;
  }
  GError* error = nullptr;
  const GObjectOwner<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus.Valid()) {
    return Failure{{}, "no session bus: " + TakeMessage(error), FailureKind::kUnavailable};
  }
  std::string refusal;
  const Result<GVariantOwner> count =
      Call(bus.Get(), "org.enlightenment.wm.Desktop", "GetVirtualCount", nullptr,
           G_VARIANT_TYPE("(ii)"), &refusal);
  // Enlightenment's own part of its object answers without the module that serves the desks.
  if (refusal == "org.freedesktop.DBus.Error.UnknownMethod" ||
      refusal == "org.freedesktop.DBus.Error.UnknownInterface") {
    return Failure{{},
                   "its message bus module (msgbus), which takes the wallpaper, is not loaded: "
                   "enable it among Enlightenment's modules",
                   FailureKind::kUnavailable};
  }
  if (!count) return count.failure();
  gint32 columns = 0, rows = 0;
  g_variant_get(count->Get(), "(ii)", &columns, &rows);
  // A desk grid is a few desks wide; a larger answer is no Enlightenment's.
  if (columns < 1 || rows < 1 || columns > 64 || rows > 64) {
    return Failure{{}, "Enlightenment reports no desks", FailureKind::kInvalidData};
  }
  bool with_container = true;
  for (gint32 y = 0; y < rows; ++y) {
    for (gint32 x = 0; x < columns; ++x) {
      for (std::size_t zone = 0; zone < zone_pictures.size(); ++zone) {
        // Enlightenment takes a plain picture file as well as its own .edj.
        if (Result<void> added = AddBackground(bus.Get(), with_container, static_cast<gint32>(zone),
                                               x, y, zone_pictures[zone]);
            !added) {
          return added;
        }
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
  // A path Enlightenment cannot be handed is shown through copies composed per screen (filled,
  // as Enlightenment fills them); Show refuses it where the screens are not known.
  if (for_all != nullptr && own_placement && (CanBeHanded(*for_all) || monitors.empty())) {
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
