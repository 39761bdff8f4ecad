// The XFCE and Plasma mechanisms against stand-ins for xfconf and the Plasma shell on a private
// session bus: no such desktop runs here, so the stand-ins record exactly what was sent.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/desktop_bus_text.h"
#include "platform/shell.h"
#include "tests/linux/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace dorvane::platform {
namespace {

using test::ScopedEnv;

// Serve registers interfaces[0] on /org/xfce/Xfconf and interfaces[1] on /PlasmaShell, so the
// order of the two interfaces here must match those indexes.
constexpr char kInterfaces[] = R"(<node>
  <interface name="org.xfce.Xfconf">
    <method name="GetAllProperties">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="out"/>
    </method>
    <method name="SetProperty">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="in"/>
    </method>
  </interface>
  <interface name="org.kde.PlasmaShell">
    <method name="evaluateScript">
      <arg type="s" direction="in"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Owns org.xfce.Xfconf and org.kde.plasmashell on the session bus and answers from a thread of its
// own, recording every call as "Method (arguments)".
class FakeDesktops {
 public:
  explicit FakeDesktops(std::vector<std::string> xfce_properties)
      : xfce_properties_(std::move(xfce_properties)) {
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    // ready lives on this constructor's stack; capturing it by reference works only because
    // started.get() waits for set_value before the constructor returns.
    thread_ = std::thread([this, &ready] { Serve(ready); });
    started.get();
  }
  FakeDesktops(const FakeDesktops&) = delete;
  FakeDesktops& operator=(const FakeDesktops&) = delete;
  // Quitting loop_ ends g_main_loop_run in Serve, which closes the connection and frees its
  // objects before join returns.
  ~FakeDesktops() {
    g_main_loop_quit(loop_);
    thread_.join();
  }

  // Returns a copy under the lock, since Handle appends from the serving thread.
  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  // A new context pushed as this thread's default makes loop_, on this thread, dispatch the
  // incoming method calls.
  void Serve(std::promise<void>& ready) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    // DBUS_SESSION_BUS_ADDRESS names the private bus that SetUpTestSuite started.
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaces, nullptr);
    // One vtable serves both objects; Handle tells calls apart by method name alone.
    static const GDBusInterfaceVTable vtable = {&FakeDesktops::Handle, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/xfce/Xfconf", node->interfaces[0], &vtable, this,
                                      nullptr, nullptr);
    g_dbus_connection_register_object(bus, "/PlasmaShell", node->interfaces[1], &vtable, this,
                                      nullptr, nullptr);
    // Owning these names lets the code under test reach the objects by name; a null reply is just
    // passed over.
    for (const char* name : {"org.xfce.Xfconf", "org.kde.plasmashell"}) {
      GVariant* reply = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", name, 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
          nullptr, nullptr);
      if (reply) g_variant_unref(reply);
    }
    ready.set_value();
    g_main_loop_run(loop_);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  // Records the method name, a space and the printed argument tuple. It then answers
  // GetAllProperties with every configured name set to "old", evaluateScript with an empty string,
  // and any other method with no value.
  static void Handle(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                     const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer self_pointer) {
    auto* self = static_cast<FakeDesktops*>(self_pointer);
    gchar* printed = g_variant_print(parameters, FALSE);
    {
      std::lock_guard lock(self->mutex_);
      self->calls_.push_back(std::string(method) + " " + printed);
    }
    g_free(printed);
    const std::string name = method;
    if (name == "GetAllProperties") {
      GVariantBuilder all;
      g_variant_builder_init(&all, G_VARIANT_TYPE("a{sv}"));
      for (const std::string& property : self->xfce_properties_) {
        g_variant_builder_add(&all, "{sv}", property.c_str(), g_variant_new_string("old"));
      }
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(a{sv})", &all));
    } else if (name == "evaluateScript") {
      g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", ""));
    } else {
      g_dbus_method_invocation_return_value(invocation, nullptr);
    }
  }

  std::vector<std::string> xfce_properties_;
  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  // Guards calls_, which the serving thread writes and the test thread reads.
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

class DesktopBusTest : public ::testing::Test {
 protected:
  // g_test_dbus_unset clears the inherited bus variables, so the bus started by g_test_dbus_up is
  // the session bus for the code under test and for FakeDesktops alike.
  static void SetUpTestSuite() {
    g_test_dbus_unset();
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  static void TearDownTestSuite() {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // Sets the wallpaper in a session of `desktop` with no X display to fall back on; returns what
  // was said on standard error.
  std::string SetWallpaper(const char* desktop, const std::string& path) {
    // Without DISPLAY, falling past the bus mechanism ends in the "no X display" failure that some
    // tests expect.
    const ScopedEnv current("XDG_CURRENT_DESKTOP", desktop);
    const ScopedEnv display("DISPLAY", nullptr);
    testing::internal::CaptureStderr();
    SystemShell().SetDesktopWallpaper(path);
    return testing::internal::GetCapturedStderr();
  }

  static inline GTestDBus* bus_ = nullptr;
  test::TempDir pictures_;
};

// Only the two workspace /last-image properties are expected to be set, in the order listed; the
// image-style and the workspace-less image-path are left alone.
TEST_F(DesktopBusTest, XfceSetsEveryMonitorAndWorkspaceThatHasAPicture) {
  FakeDesktops fake({"/backdrop/screen0/monitor0/workspace0/last-image",
                     "/backdrop/screen0/monitor0/workspace0/image-style",
                     "/backdrop/screen0/monitorHDMI-1/workspace1/last-image",
                     "/backdrop/screen0/monitor0/image-path"});
  // The name holds non-ASCII bytes and a space, and the expected calls carry the path unchanged.
  const std::string picture = pictures_.Write("\xC3\xA9t\xC3\xA9 1.bmp");
  EXPECT_EQ(SetWallpaper("XFCE", picture), "");
  EXPECT_EQ(fake.Calls(),
            (std::vector<std::string>{
                "GetAllProperties ('xfce4-desktop', '/backdrop')",
                "SetProperty ('xfce4-desktop', '/backdrop/screen0/monitor0/workspace0/last-image', "
                "<'" +
                    picture + "'>)",
                "SetProperty ('xfce4-desktop', "
                "'/backdrop/screen0/monitorHDMI-1/workspace1/last-image', <'" +
                    picture + "'>)",
            }));
}

// With no picture property to set, GetAllProperties is the only call, and the X fallback then
// fails for lack of a display.
TEST_F(DesktopBusTest, XfceWithoutPicturePropertiesLeavesTheNextMechanism) {
  FakeDesktops fake({"/backdrop/screen0/monitor0/workspace0/image-style"});
  const std::string picture = pictures_.Write("a.bmp");
  EXPECT_EQ(SetWallpaper("XFCE", picture),
            "dorvane: could not set the wallpaper " + picture + ": no X display\n");
  EXPECT_EQ(fake.Calls(),
            (std::vector<std::string>{"GetAllProperties ('xfce4-desktop', '/backdrop')"}));
}

// The expected call is built with the same PlasmaWallpaperScript, so this checks the URI passed in
// rather than the script's text; the ASSERT first confirms the URI percent-encodes the space,
// quotes and non-ASCII bytes.
TEST_F(DesktopBusTest, PlasmaGetsAScriptWithTheEscapedUriOfTheAbsolutePath) {
  FakeDesktops fake({});
  const std::string picture = pictures_.Write("say \"hi\" \xC3\xA9.bmp");
  EXPECT_EQ(SetWallpaper("KDE", picture), "");
  gchar* uri = g_filename_to_uri(picture.c_str(), nullptr, nullptr);
  ASSERT_NE(std::string(uri).find("say%20%22hi%22%20%C3%A9.bmp"), std::string::npos) << uri;
  gchar* expected = g_variant_print(
      g_variant_new("(s)", linux_desktop::PlasmaWallpaperScript(uri).c_str()), FALSE);
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{std::string("evaluateScript ") + expected}));
  g_free(expected);
  g_free(uri);
}

// With no FakeDesktops, neither name is owned, so both desktops fall through to the X fallback's
// message.
TEST_F(DesktopBusTest, DesktopThatDoesNotAnswerLeavesTheNextMechanism) {
  const std::string picture = pictures_.Write("a.bmp");
  for (const char* desktop : {"KDE", "XFCE"}) {
    EXPECT_EQ(SetWallpaper(desktop, picture),
              "dorvane: could not set the wallpaper " + picture + ": no X display\n")
        << desktop;
  }
}

}  // namespace
}  // namespace dorvane::platform
