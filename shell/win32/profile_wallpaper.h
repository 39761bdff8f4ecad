#pragma once

// Windows only: one picture for every monitor through the user's profile.
#include <string>

#include "base/placement.h"
#include "base/result.h"

namespace dorvane::shell::win32 {

// The profile's placement values under HKCU\Control Panel\Desktop for a fit, as the system
// stores them (text).
struct WallpaperStyle {
  const char* style;  // WallpaperStyle
  const char* tile;   // TileWallpaper
};
// kDesktop has none: the user's placement stays.
WallpaperStyle StyleOf(Fit fit);

// Whether the profile has a placement that spans one picture over all monitors (Windows 8 and
// later).
bool ProfileCanSpan();

// The picture the profile records as the wallpaper now, "" when none.
std::string ProfileWallpaper();

// Shows `path` on every monitor placed by `fit` (kDesktop: as the profile places it now): writes
// the placement values, then the picture, recorded in the profile, and announces the change.
// Fails when a value cannot be written (nothing else is then changed) or the system refuses the
// picture, with the system's error.
Result<void> ShowProfileWallpaper(const std::string& path, Fit fit);

}  // namespace dorvane::shell::win32
