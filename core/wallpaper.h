#pragma once

#include <string>

namespace dorvane {

// Makes `file_name` the desktop wallpaper. Returns "" on success and "Can't find : " followed by
// the name when no file of that name exists (a directory does not count). The name is handed to
// the system unchanged, even when relative; a file the system cannot show still counts as set.
std::string SetWallpaper(const std::string& file_name);

}  // namespace dorvane
