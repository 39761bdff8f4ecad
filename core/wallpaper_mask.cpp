/*
 * Splits the WMask setting into file patterns and joins them again. WallpaperMask goes through
 * WallpaperPatterns, so both apply the same filtering and keep the patterns in the order they
 * first appear.
 */
#include "core/wallpaper_mask.h"

#include <algorithm>

#include "core/command_line.h"

namespace dorvane {

std::vector<std::string> WallpaperPatterns(const std::string& mask) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  // The `<=` also visits the piece after the last ';', even an empty one; "*.png;;*.jpg" skips the
  // empty middle piece and gives two patterns.
  while (start <= mask.size()) {
    std::size_t end = mask.find(';', start);
    if (end == std::string::npos) end = mask.size();
    const std::string pattern = TrimBlanks(mask.substr(start, end - start));
    // A pattern with a folder in it would search another folder than the wallpaper directory.
    const bool names_folder = pattern.find_first_of("/\\:") != std::string::npos;
    if (!pattern.empty() && !names_folder &&
        std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) {
      patterns.push_back(pattern);
    }
    start = end + 1;
  }
  if (patterns.empty()) patterns.emplace_back(kBitmapMask);
  return patterns;
}

std::string WallpaperMask(const std::string& mask) {
  std::string joined;
  for (const std::string& pattern : WallpaperPatterns(mask)) {
    if (!joined.empty()) joined += ';';
    joined += pattern;
  }
  return joined;
}

}  // namespace dorvane
