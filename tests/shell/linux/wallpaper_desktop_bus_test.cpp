// The Plasma mechanism against a stand-in for the Plasma shell on a private session bus (no
// Plasma runs here): the script it receives is then run by Node.js against stand-in desktops,
// which shows the exact path arriving. The real xfconf and pcmanfm-qt are tested by the scripts
// wallpaper_xfconf.sh and wallpaper_pcmanfm.sh.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/linux/desktop_bus_text.h"
#include "shell/system_shell.h"
#include "tests/shell/linux/scoped_env.h"
#include "tests/shell/linux/tricky_paths.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

using test::ScopedEnv;

constexpr char kPlasmaInterface[] = R"(<node>
  <interface name="org.kde.PlasmaShell">
    <method name="evaluateScript">
      <arg type="s" direction="in"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

// Owns org.kde.plasmashell on the session bus and answers from a thread of its own, keeping every
// script it is sent.
class FakePlasmaShell {
 public:
  FakePlasmaShell() {
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    thread_ = std::thread([this, &ready] { Serve(ready); });
    started.get();
  }
  FakePlasmaShell(const FakePlasmaShell&) = delete;
  FakePlasmaShell& operator=(const FakePlasmaShell&) = delete;
  ~FakePlasmaShell() {
    g_main_loop_quit(loop_);
    thread_.join();
  }

  std::vector<std::string> Scripts() {
    std::lock_guard lock(mutex_);
    return scripts_;
  }

 private:
  void Serve(std::promise<void>& ready) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    loop_ = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPlasmaInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {&FakePlasmaShell::Handle, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/PlasmaShell", node->interfaces[0], &vtable, this,
                                      nullptr, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.kde.plasmashell", 4u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    if (reply) g_variant_unref(reply);
    ready.set_value();
    g_main_loop_run(loop_);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    g_dbus_node_info_unref(node);
    g_main_loop_unref(loop_);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  static void Handle(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                     GVariant* parameters, GDBusMethodInvocation* invocation,
                     gpointer self_pointer) {
    auto* self = static_cast<FakePlasmaShell*>(self_pointer);
    const gchar* script = nullptr;
    g_variant_get(parameters, "(&s)", &script);
    {
      std::lock_guard lock(self->mutex_);
      self->scripts_.emplace_back(script);
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(s)", ""));
  }

  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::vector<std::string> scripts_;
};

// Runs the stand-in desktops on a script; returns the paths they were given, each ended by a
// NUL, or the reason it failed.
struct StandInRun {
  std::string images;
  std::string error;
};

// With `screens` (the stand-in's JSON of screens and desktops), the desktops have screens and
// the images are the stand-in's JSON of what each desktop shows.
StandInRun RunStandIn(const test::TempDir& dir, const std::string& script,
                      const std::string& screens = "") {
  const std::string script_file = dir.Write("script.js", script);
  const std::string out_file = dir.Write("images", "");
  const std::string screens_file = screens.empty() ? "" : dir.Write("screens.json", screens);
  const char* argv[] = {"node",
                        DORVANE_PLASMA_STANDIN,
                        script_file.c_str(),
                        out_file.c_str(),
                        screens.empty() ? nullptr : screens_file.c_str(),
                        nullptr};
  gchar* err = nullptr;
  gint status = 0;
  GError* error = nullptr;
  StandInRun run;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                    nullptr, nullptr, nullptr, &err, &status, &error)) {
    run.error = error->message;
    g_error_free(error);
    return run;
  }
  if (!g_spawn_check_wait_status(status, nullptr)) run.error = std::string("node: ") + err;
  g_free(err);
  run.images = dir.Read("images");
  return run;
}

class DesktopBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_test_dbus_unset();
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }
  static void TearDownTestSuite() {
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // Sets the wallpaper in a session of `desktop` with no X display to fall back on.
  static Result<void> SetWallpaper(const char* desktop, const std::string& path) {
    const ScopedEnv current("XDG_CURRENT_DESKTOP", desktop);
    const ScopedEnv display("DISPLAY", nullptr);
    return SystemShell().SetDesktopWallpaper(path);
  }

  // What a failure says, "" for a success.
  static std::string Said(const Result<void>& result) {
    return result ? std::string() : result.failure().Describe();
  }

  static inline GTestDBus* bus_ = nullptr;
  test::TempDir pictures_;
};

TEST_F(DesktopBusTest, PlasmaScriptGivesEveryDesktopTheExactPath) {
  FakePlasmaShell plasma;
  pictures_.MakeDir("pics dir");
  std::vector<std::string> expected;
  for (const std::string& name : test::TrickyNames()) {
    const std::string picture = pictures_.Write("pics dir/" + name);
    expected.push_back(picture);
    EXPECT_EQ(Said(SetWallpaper("KDE", picture)), "") << name;
  }
  const std::vector<std::string> scripts = plasma.Scripts();
  ASSERT_EQ(scripts.size(), expected.size());
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const StandInRun run = RunStandIn(pictures_, scripts[i]);
    EXPECT_EQ(run.error, "") << scripts[i];
    EXPECT_EQ(run.images, expected[i] + '\0' + expected[i] + '\0') << scripts[i];
  }
}

TEST_F(DesktopBusTest, RelativePathReachesPlasmaAbsolute) {
  FakePlasmaShell plasma;
  const std::string picture = pictures_.Write("a.bmp");
  char* cwd = g_get_current_dir();
  ASSERT_EQ(::chdir(pictures_.Path().c_str()), 0);
  EXPECT_EQ(Said(SetWallpaper("KDE", "./a.bmp")), "");
  EXPECT_EQ(::chdir(cwd), 0);
  g_free(cwd);
  ASSERT_EQ(plasma.Scripts().size(), 1u);
  const StandInRun run = RunStandIn(pictures_, plasma.Scripts()[0]);
  EXPECT_EQ(run.images, picture + '\0' + picture + '\0') << run.error;
}

// The failure names the absolute path and every refusal, the desktop's own first, and takes its
// kind from the desktop's own mechanism.
TEST_F(DesktopBusTest, SessionWithoutAWorkingMechanismIsReported) {
  const std::string picture = pictures_.Write("a.bmp");
  const struct {
    const char* desktop;
    const char* reason;
    FailureKind kind;
  } cases[] = {
      {"KDE", "Plasma shell: ", FailureKind::kOther},
      {"LXQt", "pcmanfm-qt: ", FailureKind::kOther},
      {"X-NotADesktop", "no desktop was found to show it (no known desktop, and no X11 root window",
       FailureKind::kUnavailable},
      {"Hyprland",
       "hyprpaper: HYPRLAND_INSTANCE_SIGNATURE names no Hyprland instance; swaybg: "
       "WAYLAND_DISPLAY is not set",
       FailureKind::kNotFound},
  };
  for (const auto& c : cases) {
    const Result<void> set = SetWallpaper(c.desktop, picture);
    ASSERT_FALSE(set) << c.desktop;
    EXPECT_EQ(set.failure().Describe().rfind("set the wallpaper " + picture + ": " + c.reason, 0),
              0u)
        << set.failure().Describe();
    EXPECT_EQ(set.failure().kind, c.kind) << c.desktop;
  }
}

// What the stand-in says a desktop shows: its picture's path ("" for none) and fill mode (-1 for
// none), as its JSON.
std::string Shown(const std::vector<std::pair<std::string, int>>& desktops) {
  std::string json = "[";
  for (const auto& [image, fill_mode] : desktops) {
    if (json.size() > 1) json += ",";
    json += "{\"image\":" + (image.empty() ? std::string("null") : "\"" + image + "\"");
    json += ",\"fillMode\":" + (fill_mode < 0 ? std::string("null") : std::to_string(fill_mode));
    json += "}";
  }
  return json + "]";
}

// A layout of one picture for all monitors reaches every desktop with the fit's FillMode; the
// desktop's own placement keeps its FillMode.
TEST_F(DesktopBusTest, PlasmaTakesTheFitAsEveryDesktopsFillMode) {
  FakePlasmaShell plasma;
  const std::string picture = pictures_.Write("a b.bmp");
  const struct {
    Fit fit;
    int fill_mode;
  } cases[] = {
      {Fit::kDesktop, -1}, {Fit::kFill, 2},   {Fit::kFit, 1},
      {Fit::kStretch, 0},  {Fit::kCenter, 6}, {Fit::kTile, 3},
  };
  const ScopedEnv current("XDG_CURRENT_DESKTOP", "KDE");
  const ScopedEnv display("DISPLAY", nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(Said(SystemShell().SetWallpaperLayout({c.fit, {{"", picture}}})), "");
  }
  const std::vector<std::string> scripts = plasma.Scripts();
  ASSERT_EQ(scripts.size(), std::size(cases));
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const StandInRun run = RunStandIn(pictures_, scripts[i],
                                      R"({"screens": [[0, 0, 800, 600]], "desktops": [0, -1]})");
    EXPECT_EQ(run.error, "") << scripts[i];
    EXPECT_EQ(run.images, Shown({{picture, cases[i].fill_mode}, {picture, cases[i].fill_mode}}))
        << scripts[i];
  }
}

// Monitors in the desktop's order, each matched to Plasma's screens by geometry, or where none
// matches (logical units on a scaled Wayland output) by place from the left.
TEST(PlasmaScreensScriptTest, EachDesktopShowsItsScreensMonitor) {
  const test::TempDir dir;
  const std::string a = dir.Write("a.bmp"), b = dir.Write("b \"q\".bmp");
  const std::string b_json = dir.Path() + "b \\\"q\\\".bmp";
  const auto uri = [](const std::string& path) {
    gchar* text = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string owned = text;
    g_free(text);
    return owned;
  };
  const std::vector<linux_desktop::PlasmaScreenPicture> two = {{{0, 0, 1280, 720}, uri(a)},
                                                               {{1280, 0, 1024, 768}, uri(b)}};
  const struct {
    const char* what;
    std::vector<linux_desktop::PlasmaScreenPicture> monitors;
    std::optional<int> fill_mode;
    std::string screens;
    std::vector<std::pair<std::string, int>> shown;
  } cases[] = {
      {"geometry decides, not the screen's number; a desktop on no screen stays",
       two,
       2,
       R"({"screens": [[1280, 0, 1024, 768], [0, 0, 1280, 720]], "desktops": [0, 1, -1]})",
       {{b_json, 2}, {a, 2}, {"", -1}}},
      {"two desktops (activities) of one screen",
       two,
       std::nullopt,
       R"({"screens": [[0, 0, 1280, 720], [1280, 0, 1024, 768]], "desktops": [1, 0, 1]})",
       {{b_json, -1}, {a, -1}, {b_json, -1}}},
      {"scaled screens: by place from the left",
       two,
       1,
       R"({"screens": [[1280, 0, 512, 384], [0, 0, 1280, 720]], "desktops": [0, 1]})",
       {{b_json, 1}, {a, 1}}},
      {"a monitor without a picture keeps its own",
       {{{0, 0, 1280, 720}, uri(a)}, {{1280, 0, 1024, 768}, ""}},
       0,
       R"({"screens": [[0, 0, 1280, 720], [1280, 0, 1024, 768]], "desktops": [0, 1]})",
       {{a, 0}, {"", -1}}},
      {"screens that match neither by geometry nor by number stay",
       two,
       2,
       R"({"screens": [[0, 0, 640, 480]], "desktops": [0]})",
       {{"", -1}}},
  };
  for (const auto& c : cases) {
    const std::string script = linux_desktop::PlasmaScreensScript(c.monitors, c.fill_mode);
    const StandInRun run = RunStandIn(dir, script, c.screens);
    EXPECT_EQ(run.error, "") << c.what << "\n" << script;
    EXPECT_EQ(run.images, Shown(c.shown)) << c.what << "\n" << script;
  }
}

}  // namespace
}  // namespace dorvane::shell
