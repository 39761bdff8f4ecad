#pragma once

#include <optional>
#include <string>

#include "base/placement.h"
#include "shell/shell.h"

namespace dorvane {

// Makes `file_name` the desktop wallpaper. Returns "" on success and "Can't find : " followed by
// the name when it names no regular file (a directory, pipe or device does not count). The desktop
// gets the name under which the file was checked (platform::RegularFileName: Windows the name
// unchanged, even when relative; Linux the file's full name, links and ".." resolved); a file the
// system cannot show still counts as set.
std::string SetWallpaper(const std::string& file_name);

// The same with the placement the settings chose: kDesktop leaves it to the desktop as above; any
// other fit shows the picture on every monitor so placed (kSpan: one picture across all of them).
std::string SetWallpaper(const std::string& file_name, Fit fit);

// The name under which a candidate of the rotation goes to the desktop (as SetWallpaper checks and
// hands it), or nothing when it cannot be shown: gone, no regular file, or a file this user cannot
// read, which the desktop (reading it as this user) could not show either.
std::optional<std::string> ShowableName(const std::string& path);

// Shows the picture `checked` (a name as SetWallpaper hands it on) on every monitor, placed by
// `fit` as SetWallpaper does.
void ShowPicture(const std::string& checked, Fit fit);

// Hands `layout` to the desktop. A layout the desktop did not take still counts as shown, as a
// refused picture does: the rotation goes on past it rather than stop at it for good. Why goes to
// standard error.
void ShowLayout(const shell::WallpaperLayout& layout);

}  // namespace dorvane
