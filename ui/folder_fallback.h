#pragma once

#include <string>
#include <vector>

namespace dorvane::ui {

// Where the lists go when the wallpaper folder cannot be opened (a portable copy moved elsewhere, a
// drive that is not connected, a profile without the folder): each parent of `dir`, nearest first,
// down to its root, then `program_folder`. Relative parents end where the path does.
std::vector<std::string> FallbackFolders(const std::string& dir, const std::string& program_folder);

}  // namespace dorvane::ui
