#include <gio/gio.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/desktop_bus_text.h"
#include "shell/linux/glib_owners.h"
#include "shell/linux/layout_text.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_outputs.h"

namespace dorvane::shell::linux_desktop {
namespace {

// A desktop that does not answer within this time is taken as absent.
constexpr int kCallTimeoutMs = 5000;

using ConnectionPtr = GObjectOwner<GDBusConnection>;
using VariantPtr = GVariantOwner;

std::string TakeMessage(GError* error) {
  const GErrorOwner owned(error);
  return owned.Valid() ? owned->message : "unknown error";
}

Result<ConnectionPtr> SessionBus() {
  GError* error = nullptr;
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus.Valid())
    return Failure{{}, "no session bus: " + TakeMessage(error), FailureKind::kUnavailable};
  return bus;
}

// Calls a method and returns its reply, or the bus's reason for refusing it. `arguments` is
// consumed. Only xfconf is started on demand: the shells are the desktop and run already.
Result<VariantPtr> Call(GDBusConnection* bus, const char* name, const char* path,
                        const char* interface, const char* method, GVariant* arguments,
                        const GVariantType* reply_type, GDBusCallFlags flags) {
  GError* error = nullptr;
  VariantPtr reply(g_dbus_connection_call_sync(bus, name, path, interface, method, arguments,
                                               reply_type, flags, kCallTimeoutMs, nullptr, &error));
  if (!reply.Valid()) return Failure{{}, TakeMessage(error)};
  return reply;
}

// A D-Bus string must be UTF-8; GLib would refuse anything else.
Result<void> CheckUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return {};
  return Failure{{}, "the path is not UTF-8 text", FailureKind::kInvalidData};
}

// A picture's file: URI, as Plasma takes it.
Result<std::string> FileUri(const std::string& absolute_path) {
  const GTextOwner uri(g_filename_to_uri(absolute_path.c_str(), nullptr, nullptr));
  if (!uri.Valid())
    return Failure{{}, "the path cannot be written as a URI", FailureKind::kInvalidData};
  return std::string(uri.Get());
}

Result<void> EvaluatePlasmaScript(const std::string& script) {
  const Result<ConnectionPtr> bus = SessionBus();
  if (!bus) return bus.failure();
  const Result<VariantPtr> reply = Call(
      bus->Get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
      g_variant_new("(s)", script.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START);
  if (!reply) return reply.failure();
  return {};
}

// The xfce4-desktop properties that hold a picture now.
std::vector<std::string> XfcePictureProperties(GVariant* all) {
  std::vector<std::string> properties;
  GVariantIter* raw_iter = nullptr;
  g_variant_get(all, "(a{sv})", &raw_iter);
  const GVariantIterOwner iter(raw_iter);
  const gchar* property = nullptr;
  GVariant* raw_value = nullptr;
  while (g_variant_iter_next(iter.Get(), "{&sv}", &property, &raw_value)) {
    const VariantPtr value(raw_value);
    if (IsXfceBackdropImage(property)) properties.emplace_back(property);
  }
  return properties;
}

}  // namespace

Result<void> SetWallpaperXfce(const WallpaperLayout& layout, const std::vector<Monitor>& monitors) {
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    if (Result<void> text = CheckUtf8(placed.path); !text) return text;
  }
  const Result<ConnectionPtr> bus = SessionBus();
  if (!bus) return bus.failure();
  GError* error = nullptr;
  const VariantPtr all(g_dbus_connection_call_sync(
      bus->Get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetAllProperties",
      g_variant_new("(ss)", "xfce4-desktop", "/backdrop"), G_VARIANT_TYPE("(a{sv})"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error));
  std::vector<std::string> properties;
  if (all.Valid()) {
    properties = XfcePictureProperties(all.Get());
  } else {
    // A desktop that never had a picture has no /backdrop yet; any other error means no xfconf.
    const GTextOwner remote(error != nullptr ? g_dbus_error_get_remote_error(error) : nullptr);
    const bool empty =
        remote.Valid() && std::string(remote.Get()) == "org.xfce.Xfconf.Error.PropertyNotFound";
    std::string reason = TakeMessage(error);
    if (!empty) return Failure{{}, std::move(reason)};
  }
  if (properties.empty()) {
    // A fresh desktop: the first workspace of each monitor, named as the desktop names them.
    const XOutputs outputs = ConnectedXOutputs();
    std::vector<std::string> names;
    for (const Monitor& monitor : monitors) names.push_back(monitor.name);
    if (names.empty()) names = outputs.names;
    for (const std::string& name : names) {
      std::string property = XfceBackdropImageProperty(outputs.screen, name, 0);
      if (IsXfceBackdropImage(property)) properties.push_back(std::move(property));
    }
    if (properties.empty()) {
      return Failure{{}, "no monitor has a picture yet, and no connected X output is known"};
    }
  }

  // Each property gets its monitor's picture: the one for all, or by the monitor's name, or for a
  // numbered monitor by its place.
  std::vector<std::pair<std::string, const std::string*>> pictures;
  for (const std::string& property : properties) {
    const std::string_view name = XfceBackdropMonitor(property);
    const std::string* picture = PictureOf(layout, "");
    if (picture == nullptr) {
      const int index = XfceMonitorIndex(name, monitors);
      if (index >= 0) picture = PictureOf(layout, monitors[static_cast<std::size_t>(index)].name);
    }
    if (picture != nullptr) pictures.emplace_back(property, picture);
  }
  if (pictures.empty()) return Failure{{}, "none of the desktop's monitors is in the layout"};

  // Taken when any property takes the picture; otherwise the last refusal says why.
  const std::optional<int> style = XfceImageStyle(layout.fit);
  Result<void> taken = Failure{};
  for (const auto& [property, picture] : pictures) {
    Result<VariantPtr> reply =
        Call(bus->Get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
             g_variant_new("(ssv)", "xfce4-desktop", property.c_str(),
                           g_variant_new_string(picture->c_str())),
             nullptr, G_DBUS_CALL_FLAGS_NONE);
    if (reply && style) {
      reply =
          Call(bus->Get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
               g_variant_new("(ssv)", "xfce4-desktop", XfceImageStyleProperty(property).c_str(),
                             g_variant_new_int32(*style)),
               nullptr, G_DBUS_CALL_FLAGS_NONE);
    }
    if (reply) {
      taken = Result<void>();
    } else if (!taken) {
      taken = reply.failure();
    }
  }
  return taken;
}

Result<void> SetWallpaperPlasma(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors) {
  std::vector<std::string> composed;
  std::string script;
  const std::string* for_all = PictureOf(layout, "");
  if (layout.fit != Fit::kSpan && for_all != nullptr) {
    Result<std::string> uri = FileUri(*for_all);
    if (!uri) return uri.failure();
    script = PlasmaEverywhereScript(*uri, PlasmaFillMode(layout.fit));
  } else {
    // Each screen its own picture: a span's share of it is composed for the screen.
    if (layout.fit == Fit::kSpan) {
      Result<std::vector<std::string>> parts = ComposeEachMonitor(layout, monitors, "plasma");
      if (!parts) return parts.failure();
      composed = std::move(*parts);
    } else if (monitors.empty()) {
      return Failure{{}, "the desktop's monitors are not known", FailureKind::kUnavailable};
    }
    std::vector<PlasmaScreenPicture> screens;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
      const std::string* picture =
          composed.empty() ? PictureOf(layout, monitors[i].name) : &composed[i];
      Result<std::string> uri = picture != nullptr ? FileUri(*picture) : std::string();
      if (!uri) {
        DiscardComposed(composed);
        return uri.failure();
      }
      screens.push_back(PlasmaScreenPicture{monitors[i].bounds, std::move(*uri)});
    }
    script = PlasmaScreensScript(screens, PlasmaFillMode(layout.fit));
  }
  Result<void> shown = EvaluatePlasmaScript(script);
  if (!shown) {
    DiscardComposed(composed);
    return shown;
  }
  RemoveComposedExcept(composed);
  return {};
}

Result<void> SetWallpaperPcmanfmQt(const WallpaperLayout& layout,
                                   const std::vector<Monitor>& monitors) {
  std::vector<std::string> composed;
  std::string picture;
  const char* mode = PcmanfmWallpaperMode(layout.fit);
  const std::string* for_all = PictureOf(layout, "");
  // Its modes place the picture over the box around all monitors, not on each of them, and it
  // keeps what it drew of a picture by its path, whatever the mode: a fit is composed whenever
  // the monitors are known, into a file of a new name.
  const bool each_monitor = layout.fit != Fit::kDesktop && !monitors.empty();
  if (!NeedsWholeDesktopPicture(layout) && !each_monitor && for_all != nullptr) {
    picture = *for_all;
  } else {
    // It shows one picture over all monitors; stretched, a picture of the whole desktop's size
    // gives each monitor its own part.
    Result<std::string> whole = ComposeWholeDesktop(layout, monitors, "pcmanfm-qt");
    if (!whole) return whole.failure();
    picture = *whole;
    composed.push_back(std::move(*whole));
    mode = PcmanfmWallpaperMode(Fit::kStretch);
  }
  Result<void> shown = CheckUtf8(picture);
  const Result<ConnectionPtr> bus = SessionBus();
  if (shown && !bus) shown = bus.failure();
  if (shown) {
    // An empty mode keeps the placement the desktop has.
    const Result<VariantPtr> reply =
        Call(bus->Get(), "org.pcmanfm.PCManFM", "/Application", "org.pcmanfm.Application",
             "setWallpaper", g_variant_new("(ss)", picture.c_str(), mode), nullptr,
             G_DBUS_CALL_FLAGS_NO_AUTO_START);
    if (!reply) shown = reply.failure();
  }
  if (!shown) {
    DiscardComposed(composed);
    return shown;
  }
  RemoveComposedExcept(composed);
  return {};
}

}  // namespace dorvane::shell::linux_desktop
