/*
 * Writes the profile's wallpaper and its placement values. ShowProfileWallpaper turns a fit into
 * WallpaperStyle and TileWallpaper text through StyleOf and writes both under the user's desktop
 * key. It then sets the picture with the system parameter call and broadcasts the change.
 */
#include "shell/win32/profile_wallpaper.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/win32_util.h"

namespace dorvane::shell::win32 {
namespace {

constexpr char kDesktopKey[] = "Control Panel\\Desktop";

Result<void> WriteText(HKEY key, const char* name, const char* text) {
  const LSTATUS status = ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                          static_cast<DWORD>(std::strlen(text) + 1));
  if (status == ERROR_SUCCESS) return {};
  return platform::win32::WindowsError(std::string("write HKCU\\") + kDesktopKey + "\\" + name,
                                       static_cast<DWORD>(status));
}

Result<void> WriteStyle(const WallpaperStyle& style) {
  HKEY key = nullptr;
  const LSTATUS opened =
      ::RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr);
  if (opened != ERROR_SUCCESS) {
    return platform::win32::WindowsError(std::string("open HKCU\\") + kDesktopKey,
                                         static_cast<DWORD>(opened));
  }
  Result<void> written = WriteText(key, "WallpaperStyle", style.style);
  // TileWallpaper is written only after WallpaperStyle succeeded; the key is closed in either
  // case.
  if (written) written = WriteText(key, "TileWallpaper", style.tile);
  ::RegCloseKey(key);
  return written;
}

}  // namespace

WallpaperStyle StyleOf(Fit fit) {
  switch (fit) {
    case Fit::kFill:
      return {"10", "0"};
    case Fit::kFit:
      return {"6", "0"};
    case Fit::kStretch:
      return {"2", "0"};
    case Fit::kCenter:
      return {"0", "0"};
    case Fit::kTile:
      return {"0", "1"};
    case Fit::kSpan:
      return {"22", "0"};
    case Fit::kDesktop:
      break;
  }
  // kDesktop gets null texts; ShowProfileWallpaper skips the write then, so they never reach
  // strlen.
  return {nullptr, nullptr};
}

bool ProfileCanSpan() {
  OSVERSIONINFOEXA version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = 6;
  version.dwMinorVersion = 2;
  DWORDLONG condition = 0;
  condition = ::VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
  condition = ::VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
  // Major and minor are compared together, so 6.2, 6.3 and 10.0 pass while 6.1 does not.
  return ::VerifyVersionInfoA(&version, VER_MAJORVERSION | VER_MINORVERSION, condition) != 0;
}

std::string ProfileWallpaper() {
  char text[MAX_PATH + 1] = {};
  // The call is offered one byte fewer than the buffer, so the text always ends in a NUL; a failed
  // call gives "".
  if (::SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof text - 1, text, 0) == 0) return "";
  return text;
}

Result<void> ShowProfileWallpaper(const std::string& path, Fit fit) {
  if (fit != Fit::kDesktop) {
    if (Result<void> written = WriteStyle(StyleOf(fit)); !written) return written;
  }
  // The path is copied because the call takes a writable pointer.
  std::string text = path;
  if (::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, text.data(),
                              SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) == 0) {
    const DWORD error = ::GetLastError();
    // A refusal with no error code set still fails, with a reason of its own.
    if (error == ERROR_SUCCESS) {
      return Failure{"set the wallpaper " + path, "the system refused the picture"};
    }
    return platform::win32::WindowsError("set the wallpaper " + path, error);
  }
  ::SendMessageA(HWND_BROADCAST, WM_WININICHANGE, 0, 0);
  return {};
}

}  // namespace dorvane::shell::win32
