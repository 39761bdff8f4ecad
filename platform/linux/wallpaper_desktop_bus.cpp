/*
 * Hands a wallpaper to XFCE or KDE Plasma through synchronous calls on the session bus. SessionBus
 * and Call wrap GDBus so that the connection, each reply and any GError are freed by unique_ptr
 * deleters, and every failure reaches the caller as a null pointer. SetWallpaperXfce first lists
 * the xfce4-desktop channel's /backdrop properties, then sets each accepted one in its own call.
 * SetWallpaperPlasma turns the path into a file URI and sends a single script.
 */
#include <gio/gio.h>

#include <memory>

#include "platform/linux/desktop_bus_text.h"
#include "platform/linux/wallpaper.h"

namespace dorvane::platform::linux_desktop {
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

ConnectionPtr SessionBus() {
  GError* error = nullptr;
  // The GError is owned only so that it is freed; callers see a failed connection only as a null
  // bus.
  ConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  std::unique_ptr<GError, ErrorFree> owned(error);
  return bus;
}

// Calls a method and returns its reply, nothing on any failure. `arguments` is consumed.
VariantPtr Call(GDBusConnection* bus, const char* name, const char* path, const char* interface,
                const char* method, GVariant* arguments, const GVariantType* reply_type) {
  GError* error = nullptr;
  // The call sinks the caller's floating GVariant, so the caller must not free it. With a non-null
  // reply_type, GDBus rejects a reply of another type, and that also comes back null.
  VariantPtr reply(g_dbus_connection_call_sync(bus, name, path, interface, method, arguments,
                                               reply_type, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                               nullptr, &error));
  std::unique_ptr<GError, ErrorFree> owned(error);
  return reply;
}

}  // namespace

bool SetWallpaperXfce(const std::string& absolute_path) {
  // A D-Bus string must be UTF-8; anything else would end the process.
  if (!g_utf8_validate(absolute_path.data(), static_cast<gssize>(absolute_path.size()), nullptr)) {
    return false;
  }
  const ConnectionPtr bus = SessionBus();
  if (!bus) return false;
  const VariantPtr all =
      Call(bus.get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "GetAllProperties",
           g_variant_new("(ss)", "xfce4-desktop", "/backdrop"), G_VARIANT_TYPE("(a{sv})"));
  if (!all) return false;

  // Every monitor and workspace that the desktop knows gets the picture.
  bool taken = false;
  GVariantIter* raw_iter = nullptr;
  g_variant_get(all.get(), "(a{sv})", &raw_iter);
  // The iterator is a new allocation that must be freed. The strings it yields through {&s} point
  // into `all`, which outlives the loop.
  const std::unique_ptr<GVariantIter, IterFree> iter(raw_iter);
  const gchar* property = nullptr;
  GVariant* raw_value = nullptr;
  while (g_variant_iter_next(iter.get(), "{&sv}", &property, &raw_value)) {
    // Each value comes with its own reference; wrapping it frees it on every path, the continue
    // included.
    const VariantPtr value(raw_value);
    if (!IsXfceBackdropImage(property)) continue;
    const VariantPtr reply =
        Call(bus.get(), "org.xfce.Xfconf", "/org/xfce/Xfconf", "org.xfce.Xfconf", "SetProperty",
             g_variant_new("(ssv)", "xfce4-desktop", property,
                           g_variant_new_string(absolute_path.c_str())),
             nullptr);
    // The SetProperty call above runs for each accepted property whatever `taken` holds; the
    // result is true once any one of them is answered.
    taken = taken || reply != nullptr;
  }
  return taken;
}

bool SetWallpaperPlasma(const std::string& absolute_path) {
  // g_filename_to_uri fails on a relative path, so a non-absolute path returns false before the
  // bus is touched.
  const std::unique_ptr<gchar, decltype(&g_free)> uri(
      g_filename_to_uri(absolute_path.c_str(), nullptr, nullptr), &g_free);
  if (!uri) return false;
  const ConnectionPtr bus = SessionBus();
  if (!bus) return false;
  const std::string script = PlasmaWallpaperScript(uri.get());
  return Call(bus.get(), "org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell",
              "evaluateScript", g_variant_new("(s)", script.c_str()), nullptr) != nullptr;
}

}  // namespace dorvane::platform::linux_desktop
