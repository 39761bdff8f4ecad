// The Windows shell against the system (Wine here): the registry's shell folders, the shortcut
// object, the session that installs the shell, the monitors, and the wallpaper's placement in the
// user's profile.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <versionhelpers.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/autostart.h"
#include "platform/filesystem.h"
#include "shell/system_shell.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"

namespace dorvane::shell {
namespace {

using test::TempDir;

// Values under the user's "Shell Folders" key, removed again at the end of the test.
class ShellFolderValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        ::RegCreateKeyExA(HKEY_CURRENT_USER,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                          0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
        ERROR_SUCCESS);
  }
  void TearDown() override {
    for (const std::string& name : names_) ::RegDeleteValueA(key_, name.c_str());
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  std::string Set(const std::string& name, DWORD type, const void* data, DWORD size) {
    const std::string full = "DorvaneTest " + name;
    names_.push_back(full);
    EXPECT_EQ(::RegSetValueExA(key_, full.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    return full;
  }

 private:
  HKEY key_ = nullptr;
  std::vector<std::string> names_;
};

TEST_F(ShellFolderValues, ReadsTextUnexpandedUpToItsFirstNul) {
  const char plain[] = "C:\\Start Up\\";
  const char cut[] = "C:\\first\0second";
  const char expandable[] = "%USERPROFILE%\\Start";
  Shell& shell = SystemShell();
  const auto folder = [&shell](const std::string& name) {
    return shell.ShellFolder(name).ToOptional();
  };
  EXPECT_EQ(folder(Set("plain", REG_SZ, plain, sizeof plain)), "C:\\Start Up\\");
  EXPECT_EQ(folder(Set("cut", REG_SZ, cut, sizeof cut)), "C:\\first");
  EXPECT_EQ(folder(Set("unterminated", REG_SZ, plain, 4)), "C:\\S");
  EXPECT_EQ(folder(Set("expand", REG_EXPAND_SZ, expandable, sizeof expandable)),
            "%USERPROFILE%\\Start");
  EXPECT_EQ(folder("DorvaneTest missing"), "");
}

// The shell says what it could not read; the program raises its error for it.
TEST_F(ShellFolderValues, RefusesAValueThatIsNoText) {
  const DWORD number = 7;
  const std::string name = Set("number", REG_DWORD, &number, sizeof number);
  const Result<std::string> folder = SystemShell().ShellFolder(name);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.failure().kind, FailureKind::kInvalidData);
  EXPECT_NE(folder.failure().context.find(name), std::string::npos) << folder.failure().Describe();

  const ShellSession session;
  try {
    GetShellFolder(name);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.ClassName(), "ERegistryException");
    EXPECT_EQ(std::string(error.what()), "Invalid data type for '" + name + "'");
  }
}

TEST(Win32Shell, ShortcutReadsBackAsWritten) {
  TempDir dir;
  const ShellSession session;
  const std::string link = dir.Path() + "Dorvane AUTO mode.lnk";
  const std::string target = "C:\\Program Files\\Dorvane Test\\dorvane.exe";
  const Result<void> written =
      SystemShell().WriteAutoStartLink(link, target, "AUTO", "C:\\Program Files\\Dorvane Test\\");
  ASSERT_TRUE(written) << written.failure().Describe();
  ASSERT_TRUE(platform::FileExists(link));

  IShellLinkA* shell_link = nullptr;
  ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IShellLinkA,
                                              reinterpret_cast<void**>(&shell_link)));
  IPersistFile* file = nullptr;
  ASSERT_HRESULT_SUCCEEDED(
      shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
  std::wstring wide(link.begin(), link.end());
  EXPECT_HRESULT_SUCCEEDED(file->Load(wide.c_str(), STGM_READ));
  char text[MAX_PATH] = {};
  shell_link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
  EXPECT_STREQ(text, target.c_str());
  shell_link->GetArguments(text, MAX_PATH);
  EXPECT_STREQ(text, "AUTO");
  shell_link->GetWorkingDirectory(text, MAX_PATH);
  EXPECT_STREQ(text, "C:\\Program Files\\Dorvane Test\\");
  file->Release();
  shell_link->Release();
}

// The session installs the system's shell for its lifetime, and leaves a test's shell in place.
TEST(Win32Shell, SessionInstallsTheSystemsShellUnlessOneIsInPlace) {
  ASSERT_EQ(InstalledShell(), nullptr);
  {
    const ShellSession session;
    EXPECT_EQ(InstalledShell(), &SystemShell());
  }
  EXPECT_EQ(InstalledShell(), nullptr);
  test::RecordingShell recording;
  {
    const ShellSession session;
    EXPECT_EQ(InstalledShell(), &recording);
  }
  EXPECT_EQ(InstalledShell(), &recording);
}

// The wallpaper values of the profile (HKCU\Control Panel\Desktop), put back as they were at the
// end of the test. Wine has no per-monitor wallpaper object, so layouts go through the profile.
class ProfileWallpaper : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"Wallpaper", "WallpaperStyle", "TileWallpaper"};

  void SetUp() override {
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
    for (const char* name : kNames) saved_.push_back(Value(name));
    const ShellSession session;
    const Result<std::vector<Monitor>> monitors = SystemShell().Monitors();
    ASSERT_TRUE(monitors) << monitors.failure().Describe();
    monitors_ = *monitors;
    ASSERT_FALSE(monitors_.empty());
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        Write(kNames[i], *saved_[i]);
      } else {
        ::RegDeleteValueA(key_, kNames[i]);
      }
    }
    if (key_ != nullptr) ::RegCloseKey(key_);
  }

  std::optional<std::string> Value(const char* name) const {
    char text[1024] = {};
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
      return std::nullopt;
    }
    return std::string(text);
  }
  void Write(const char* name, const std::string& text) const {
    ::RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1));
  }
  // The placement values "WallpaperStyle/TileWallpaper".
  std::string Placement() const {
    return Value("WallpaperStyle").value_or("-") + "/" + Value("TileWallpaper").value_or("-");
  }
  Result<void> Show(Fit fit, const std::string& monitor, const std::string& path) const {
    const ShellSession session;
    return SystemShell().SetWallpaperLayout(WallpaperLayout{fit, {{monitor, path}}});
  }

  HKEY key_ = nullptr;
  std::vector<std::optional<std::string>> saved_;
  std::vector<Monitor> monitors_;
  TempDir dir_;
};

TEST_F(ProfileWallpaper, EachFitWritesItsPlacementWithThePicture) {
  const std::string path = dir_.Path() + "picture.bmp";
  // Span has a placement of its own from Windows 8 on; before, span over one monitor is fill
  // (Wine 8 reports Windows 7 unless its prefix says otherwise).
  const char* const span = ::IsWindows8OrGreater() ? "22/0" : "10/0";
  const struct {
    Fit fit;
    const char* placement;
  } cases[] = {{Fit::kFill, "10/0"},  {Fit::kFit, "6/0"},  {Fit::kStretch, "2/0"},
               {Fit::kCenter, "0/0"}, {Fit::kTile, "0/1"}, {Fit::kSpan, span}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    Write("Wallpaper", "C:\\before.bmp");
    Write("WallpaperStyle", "99");
    Write("TileWallpaper", "99");
    for (const std::string& monitor : {std::string(), monitors_[0].name}) {
      // A picture for the one monitor is a picture for all where there is only one.
      if (!monitor.empty() && monitors_.size() > 1) continue;
      const Result<void> shown = Show(c.fit, monitor, path);
      ASSERT_TRUE(shown) << shown.failure().Describe();
      EXPECT_EQ(Placement(), c.placement);
      EXPECT_EQ(Value("Wallpaper"), path);
    }
  }
}

// Without a fit the user's placement stays, as it did before fits were chosen.
TEST_F(ProfileWallpaper, TheDesktopsPlacementIsLeftAsTheUserHasIt) {
  Write("WallpaperStyle", "6");
  Write("TileWallpaper", "0");
  const std::string path = dir_.Path() + "picture.bmp";
  const Result<void> shown = Show(Fit::kDesktop, "", path);
  ASSERT_TRUE(shown) << shown.failure().Describe();
  EXPECT_EQ(Placement(), "6/0");
  EXPECT_EQ(Value("Wallpaper"), path);
}

// A layout that names a monitor the system does not have changes nothing and says which.
TEST_F(ProfileWallpaper, AMonitorThatIsGoneIsRefused) {
  Write("Wallpaper", "C:\\before.bmp");
  Write("WallpaperStyle", "6");
  const Result<void> shown = Show(Fit::kFill, "\\\\.\\DISPLAY9", dir_.Path() + "a.bmp");
  ASSERT_FALSE(shown);
  EXPECT_NE(shown.failure().Describe().find("DISPLAY9"), std::string::npos)
      << shown.failure().Describe();
  EXPECT_EQ(Value("Wallpaper"), "C:\\before.bmp");
  EXPECT_EQ(Value("WallpaperStyle"), "6");
}

}  // namespace
}  // namespace dorvane::shell

namespace dorvane::shell {
namespace {

// The timed rotation's task with the Task Scheduler: registered at each interval the main window
// offers, read back, and deleted again.
TEST(ScheduledRotation, TheTaskTakesEachIntervalAndGoes) {
  const ShellSession session;
  Shell& shell = SystemShell();
  const std::string program = "C:\\Program Files\\Dorvane\\dorvane.exe";
  for (const int minutes : {15, 60, 1440, 0}) {
    SCOPED_TRACE(minutes);
    const Result<void> set = shell.SetRotationInterval(minutes, program);
    // Wine's Task Scheduler lacks a trigger's repetition (E_NOTIMPL): there the refusal, with the
    // system's words, is all that can be checked.
    if (!set && set.failure().code == static_cast<long>(static_cast<DWORD>(E_NOTIMPL))) {
      EXPECT_NE(set.failure().Describe().find("give the task its interval"), std::string::npos);
      GTEST_SKIP() << "the Task Scheduler here: " << set.failure().Describe();
    }
    ASSERT_TRUE(set) << set.failure().Describe();
    const Result<int> interval = shell.RotationInterval();
    ASSERT_TRUE(interval) << interval.failure().Describe();
    EXPECT_EQ(*interval, minutes);
  }
  // Deleting a task that is not there is what was asked for.
  EXPECT_TRUE(shell.SetRotationInterval(0, program));
}

}  // namespace
}  // namespace dorvane::shell
