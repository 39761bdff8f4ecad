#pragma once

// Windows only: the shell's per-monitor wallpaper object (IDesktopWallpaper, Windows 8 and later).
#include <optional>
#include <vector>

#include "shell/shell.h"

namespace dorvane::shell::win32 {

// Shows the layout through the system's wallpaper object: the position for its fit (none for
// kDesktop), then each picture on its monitor, found by matching the object's monitor rectangles
// with `monitors` (DisplayMonitors); "" and kSpan put the (first) picture on every monitor.
// Nothing when the system has no such object (older Windows, Wine); otherwise the result: fails
// on a monitor the system no longer has, or the object's refusal. Needs COM on the thread.
std::optional<Result<void>> ShowThroughWallpaperObject(const WallpaperLayout& layout,
                                                       const std::vector<Monitor>& monitors);

}  // namespace dorvane::shell::win32
