// Layouts through the per-monitor wallpaper object, against the stand-in registered under the
// object's class (Wine has none): the position each fit asks for, and each picture given to the
// device path whose rectangle is its monitor's.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell/system_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

constexpr char kClassKey[] = "CLSID\\{C2CF3110-460E-4FC1-B9D0-8A1C0C9CC4BD}";

// The stand-in registered for the test's duration; its log in a temporary folder.
class WallpaperObject : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\InprocServer32").c_str(),
                          0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    std::string library = "Z:" DORVANE_STANDIN_DLL;
    for (char& c : library) c = c == '/' ? '\\' : c;
    ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                     static_cast<DWORD>(library.size() + 1));
    ::RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Apartment"),
                     10);
    ::RegCloseKey(key);
    log_ = dir_.Path() + "calls.txt";
    ::SetEnvironmentVariableA("DORVANE_STANDIN_LOG", log_.c_str());
  }
  void TearDown() override {
    ::SetEnvironmentVariableA("DORVANE_STANDIN_LOG", nullptr);
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassKey);
  }

  // The calls the stand-in saw, one a line; the log starts empty again.
  std::string Calls() {
    std::ifstream file(log_);
    std::stringstream text;
    text << file.rdbuf();
    file.close();
    ::DeleteFileA(log_.c_str());
    return text.str();
  }

  test::TempDir dir_;
  std::string log_;
};

TEST_F(WallpaperObject, EachFitSetsItsPositionAndThePictureOnItsMonitor) {
  const ShellSession session;
  const Result<std::vector<Monitor>> monitors = SystemShell().Monitors();
  ASSERT_TRUE(monitors && !monitors->empty());
  const std::string first = (*monitors)[0].name;
  const std::string a = dir_.Path() + "a.bmp";
  // The stand-in lists the system's monitors last first, after a ghost.
  const std::string first_id = "\\\\?\\DISPLAY#Standin#" + std::to_string(monitors->size() - 1);
  const struct {
    const char* name;
    WallpaperLayout layout;
    std::string calls;
  } cases[] = {
      {"fill for all", {Fit::kFill, {{"", a}}}, "position 4\nwallpaper * " + a + "\n"},
      {"fit for all", {Fit::kFit, {{"", a}}}, "position 3\nwallpaper * " + a + "\n"},
      {"stretch for all", {Fit::kStretch, {{"", a}}}, "position 2\nwallpaper * " + a + "\n"},
      {"center for all", {Fit::kCenter, {{"", a}}}, "position 0\nwallpaper * " + a + "\n"},
      {"tile for all", {Fit::kTile, {{"", a}}}, "position 1\nwallpaper * " + a + "\n"},
      {"span", {Fit::kSpan, {{"", a}}}, "position 5\nwallpaper * " + a + "\n"},
      // Span is one picture over all monitors, whichever it was named for.
      {"span named", {Fit::kSpan, {{first, a}}}, "position 5\nwallpaper * " + a + "\n"},
      {"fill on the first",
       {Fit::kFill, {{first, a}}},
       "position 4\nwallpaper " + first_id + " " + a + "\n"},
      // The desktop's placement stays: no position.
      {"desktop on the first",
       {Fit::kDesktop, {{first, a}}},
       "wallpaper " + first_id + " " + a + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<void> shown = SystemShell().SetWallpaperLayout(c.layout);
    ASSERT_TRUE(shown) << shown.failure().Describe();
    EXPECT_EQ(Calls(), c.calls);
  }
}

}  // namespace
}  // namespace dorvane::shell
