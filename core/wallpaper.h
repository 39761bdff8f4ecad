#pragma once

#include <string>

namespace dorvane {

// Makes `file_name` the desktop wallpaper. Returns "" on success and "Can't find : " followed by
// the name when it names no regular file (a directory, pipe or device does not count). The desktop
// gets the name under which the file was checked (platform::RegularFileName: Windows the name
// unchanged, even when relative; Linux the file's full name, links and ".." resolved); a file the
// system cannot show still counts as set.
std::string SetWallpaper(const std::string& file_name);

}  // namespace dorvane
