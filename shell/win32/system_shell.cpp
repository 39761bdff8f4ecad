#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "platform/win32/win32_util.h"
#include "shell/system_shell.h"
#include "shell/win32/desktop_wallpaper_object.h"
#include "shell/win32/display_monitors.h"
#include "shell/win32/profile_layout.h"
#include "shell/win32/scheduled_rotation.h"

namespace dorvane::shell {
namespace {

// An open registry key, closed at the end of its scope.
class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  ~RegKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
  }

  [[nodiscard]] bool Create(HKEY parent, const char* sub_key) {
    return ::RegCreateKeyExA(parent, sub_key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                             nullptr, &key_, nullptr) == ERROR_SUCCESS;
  }
  [[nodiscard]] bool Open(HKEY parent, const char* sub_key) {
    return ::RegOpenKeyExA(parent, sub_key, 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS;
  }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The text of a registry value, unexpanded and up to its first NUL; "" when it is missing or
// cannot be read. Fails (kInvalidData) when the value holds something other than text.
Result<std::string> ReadStringValue(HKEY key, const std::string& name) {
  DWORD type = 0;
  DWORD size = 0;
  LSTATUS status = ::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return std::string();
  if (type != REG_SZ && type != REG_EXPAND_SZ) {
    return Failure{"read the registry value " + name, "the value is not text",
                   FailureKind::kInvalidData};
  }
  std::string value;
  do {
    value.assign(size, '\0');
    status = ::RegQueryValueExA(key, name.c_str(), nullptr, &type,
                                reinterpret_cast<BYTE*>(value.data()), &size);
  } while (status == ERROR_MORE_DATA);
  if (status != ERROR_SUCCESS) return std::string();
  value.resize(size);
  if (const std::size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
  return value;
}

std::wstring WideFromAnsi(const std::string& text) {
  return platform::win32::Widen(text, CP_ACP).value_or(std::wstring());
}

class Win32Shell final : public Shell {
 public:
  Result<void> SetDesktopWallpaper(const std::string& path) override {
    // The text ends in two NULs: the path's own extra one and the string's terminator.
    std::string text = path;
    text.push_back('\0');
    // A file the system refuses is a picture it cannot read: the refusal is of that picture.
    if (!::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, text.data(), SPIF_UPDATEINIFILE)) {
      Failure failure =
          platform::win32::WindowsError("set the wallpaper " + path, ::GetLastError());
      if (failure.reason.empty()) failure.reason = "the system did not take the picture";
      failure.kind = FailureKind::kInvalidData;
      return failure;
    }
    ::SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
    return {};
  }

  Result<std::vector<Monitor>> Monitors() override { return win32::DisplayMonitors(); }

  Result<void> SetWallpaperLayout(const WallpaperLayout& layout) override {
    if (layout.fit == Fit::kDesktop && layout.pictures.size() == 1 &&
        layout.pictures[0].monitor.empty()) {
      return SetDesktopWallpaper(layout.pictures[0].path);
    }
    const std::vector<Monitor> monitors = win32::DisplayMonitors();
    // A monitor gone since the layout was made loses nothing: the layout is refused whole.
    for (const WallpaperLayout::Placed& placed : layout.pictures) {
      if (placed.monitor.empty()) continue;
      if (std::none_of(monitors.begin(), monitors.end(),
                       [&](const Monitor& m) { return m.name == placed.monitor; })) {
        return Failure{"set the wallpaper of " + placed.monitor, "the system has no such monitor",
                       FailureKind::kNotFound};
      }
    }
    if (std::optional<Result<void>> shown = win32::ShowThroughWallpaperObject(layout, monitors)) {
      return std::move(*shown);
    }
    return win32::ShowThroughProfile(layout, monitors);
  }

  Result<std::string> ShellFolder(const std::string& name) override {
    RegKey explorer;
    if (!explorer.Create(HKEY_CURRENT_USER,
                         "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer")) {
      return std::string();
    }
    RegKey folders;
    if (!folders.Open(explorer.Get(), "Shell Folders")) return std::string();
    return ReadStringValue(folders.Get(), name);
  }

  std::string AutoStartLinkName() override { return "Dorvane AUTO mode.lnk"; }

  Result<void> WriteAutoStartLink(const std::string& link_path, const std::string& target,
                                  const std::string& arguments,
                                  const std::string& working_dir) override {
    platform::win32::ComPtr<IUnknown> object;
    const HRESULT created =
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                           IID_IUnknown, object.ReceiveVoid());
    if (FAILED(created)) {
      Failure failure =
          platform::win32::WindowsError("make a shell link", static_cast<DWORD>(created));
      failure.kind = FailureKind::kUnavailable;
      return failure;
    }
    platform::win32::ComPtr<IShellLinkA> link;
    platform::win32::ComPtr<IPersistFile> file;
    HRESULT queried = object->QueryInterface(IID_IShellLinkA, link.ReceiveVoid());
    if (SUCCEEDED(queried)) queried = object->QueryInterface(IID_IPersistFile, file.ReceiveVoid());
    if (FAILED(queried)) {
      Failure failure = platform::win32::WindowsError("query the shell link's interfaces",
                                                      static_cast<DWORD>(queried));
      failure.kind = FailureKind::kUnsupported;
      return failure;
    }
    // A failed property or save is not reported: the caller only tests the file later.
    link->SetArguments(arguments.c_str());
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(working_dir.c_str());
    file->Save(WideFromAnsi(link_path).c_str(), FALSE);
    return {};
  }

  Result<int> RotationInterval() override { return win32::ScheduledRotationInterval(); }

  Result<void> SetRotationInterval(int minutes, const std::string& program) override {
    return win32::ScheduleRotation(minutes, program);
  }

  Result<void> OpenAddress(const std::string& address) override {
    // The answer is not checked: an address Windows could not open has never been reported.
    ::ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return {};
  }
};

}  // namespace

Shell& SystemShell() {
  static Win32Shell shell;
  return shell;
}

void ReportWallpaperMechanisms(bool) {}

// S_FALSE (the thread was already in an apartment) counts as entered: every successful
// CoInitialize needs its CoUninitialize.
bool ShellSession::EnterThread() {
  return SUCCEEDED(::CoInitialize(nullptr));
}

void ShellSession::LeaveThread() {
  ::CoUninitialize();
}

}  // namespace dorvane::shell
