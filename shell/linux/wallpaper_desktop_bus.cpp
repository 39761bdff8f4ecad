#include <gio/gio.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/linux/desktop_bus_text.h"
#include "shell/linux/glib_owners.h"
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

Result<void> SetWallpaperXfce(const std::string& absolute_path) {
  if (Result<void> text = CheckUtf8(absolute_path); !text) return text;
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
    for (const std::string& name : outputs.names) {
      std::string property = XfceBackdropImageProperty(outputs.screen, name, 0);
      if (IsXfceBackdropImage(property)) properties.push_back(std::move(property));
    }
    if (properties.empty()) {
      return Failure{{}, "no monitor has a picture yet, and no connected X output is known"};
    }
  }

  // Taken when any property takes the picture; otherwise the last refusal says why.
  Result<void> taken = Failure{};
  for (const std::string& property : properties) {
    const Result<VariantPtr> reply =
        Call(bus->Get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
             g_variant_new("(ssv)", "xfce4-desktop", property.c_str(),
                           g_variant_new_string(absolute_path.c_str())),
             nullptr, G_DBUS_CALL_FLAGS_NONE);
    if (reply) {
      taken = Result<void>();
    } else if (!taken) {
      taken = reply.failure();
    }
  }
  return taken;
}

Result<void> SetWallpaperPlasma(const std::string& absolute_path) {
  const GTextOwner uri(g_filename_to_uri(absolute_path.c_str(), nullptr, nullptr));
  if (!uri.Valid())
    return Failure{{}, "the path cannot be written as a URI", FailureKind::kInvalidData};
  const Result<ConnectionPtr> bus = SessionBus();
  if (!bus) return bus.failure();
  const std::string script = PlasmaWallpaperScript(uri.Get());
  const Result<VariantPtr> reply = Call(
      bus->Get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
      g_variant_new("(s)", script.c_str()), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START);
  if (!reply) return reply.failure();
  return {};
}

Result<void> SetWallpaperPcmanfmQt(const std::string& absolute_path) {
  if (Result<void> text = CheckUtf8(absolute_path); !text) return text;
  const Result<ConnectionPtr> bus = SessionBus();
  if (!bus) return bus.failure();
  // An empty mode keeps the placement the desktop has.
  const Result<VariantPtr> reply = Call(
      bus->Get(), "org.pcmanfm.PCManFM", "/Application", "org.pcmanfm.Application", "setWallpaper",
      g_variant_new("(ss)", absolute_path.c_str(), ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START);
  if (!reply) return reply.failure();
  return {};
}

}  // namespace dorvane::shell::linux_desktop
