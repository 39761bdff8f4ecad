#include <gio/gio.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/linux/desktop_bus_text.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_outputs.h"

namespace dorvane::shell::linux_desktop {
namespace {

// A desktop that does not answer within this time is taken as absent.
constexpr int kCallTimeoutMs = 5000;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct IterFree {
  void operator()(GVariantIter* iter) const { g_variant_iter_free(iter); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ConnectionPtr = std::unique_ptr<GDBusConnection, ObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

std::string TakeMessage(GError* error) {
  const std::unique_ptr<GError, ErrorFree> owned(error);
  return owned ? owned->message : "unknown error";
}

Result<ConnectionPtr> SessionBus() {
  GError* error = nullptr;
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (!bus) return Failure{{}, "no session bus: " + TakeMessage(error), FailureKind::kUnavailable};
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
  if (!reply) return Failure{{}, TakeMessage(error)};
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
  const std::unique_ptr<GVariantIter, IterFree> iter(raw_iter);
  const gchar* property = nullptr;
  GVariant* raw_value = nullptr;
  while (g_variant_iter_next(iter.get(), "{&sv}", &property, &raw_value)) {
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
      bus->get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetAllProperties",
      g_variant_new("(ss)", "xfce4-desktop", "/backdrop"), G_VARIANT_TYPE("(a{sv})"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error));
  std::vector<std::string> properties;
  if (all) {
    properties = XfcePictureProperties(all.get());
  } else {
    // A desktop that never had a picture has no /backdrop yet; any other error means no xfconf.
    const std::unique_ptr<gchar, decltype(&g_free)> remote(
        error != nullptr ? g_dbus_error_get_remote_error(error) : nullptr, &g_free);
    const bool empty =
        remote && std::string(remote.get()) == "org.xfce.Xfconf.Error.PropertyNotFound";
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
        Call(bus->get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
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
  const std::unique_ptr<gchar, decltype(&g_free)> uri(
      g_filename_to_uri(absolute_path.c_str(), nullptr, nullptr), &g_free);
  if (!uri) return Failure{{}, "the path cannot be written as a URI", FailureKind::kInvalidData};
  const Result<ConnectionPtr> bus = SessionBus();
  if (!bus) return bus.failure();
  const std::string script = PlasmaWallpaperScript(uri.get());
  const Result<VariantPtr> reply = Call(
      bus->get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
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
      bus->get(), "org.pcmanfm.PCManFM", "/Application", "org.pcmanfm.Application", "setWallpaper",
      g_variant_new("(ss)", absolute_path.c_str(), ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START);
  if (!reply) return reply.failure();
  return {};
}

}  // namespace dorvane::shell::linux_desktop
