#pragma once

#include <optional>
#include <string>

#include "base/placement.h"
#include "shell/shell.h"

namespace dorvane {

// Makes `file_name` the desktop wallpaper. Returns "" on success, "Can't find : " followed by the
// name when it names no regular file (a directory, pipe or device does not count), and the
// refusal's text (RefusalText) when the desktop did not take it. The desktop gets the name under
// which the file was checked (platform::RegularFileName: Windows the name unchanged, even when
// relative; Linux the file's full name, links and ".." resolved).
std::string SetWallpaper(const std::string& file_name);

// The same with the placement the settings chose: kDesktop leaves it to the desktop as above; any
// other fit shows the picture on every monitor so placed (kSpan: one picture across all of them).
std::string SetWallpaper(const std::string& file_name, Fit fit);

// The name under which a candidate of the rotation goes to the desktop (as SetWallpaper checks and
// hands it), or nothing when it cannot be shown: gone, no regular file, or a file this user cannot
// read, which the desktop (reading it as this user) could not show either.
std::optional<std::string> ShowableName(const std::string& path);

// What the desktop answered to a picture or a layout: nothing when it took it.
struct Refusal {
  std::string text;  // for the user: names the picture and the reason
  // The refusal concerns this picture (the desktop could not read it), not the desktop: another
  // picture may still be taken.
  bool of_picture = false;
};

// How the text of a refusal starts.
inline constexpr const char* kRefusalStart = "Unable to set the wallpaper ";

// The text of a refusal to show `shown`: "Unable to set the wallpaper NAME: REASON".
std::string RefusalText(const std::string& shown, const Failure& failure);

// Shows the picture `checked` (a name as SetWallpaper hands it on) on every monitor, placed by
// `fit` as SetWallpaper does; `named` is the name the refusal's text gives it.
std::optional<Refusal> ShowPicture(const std::string& checked, Fit fit, const std::string& named);

// Hands `layout` to the desktop; `named` is what the refusal's text calls its pictures.
std::optional<Refusal> ShowLayout(const shell::WallpaperLayout& layout, const std::string& named);

}  // namespace dorvane
