#pragma once

#include <string>
#include <vector>

namespace dorvane {

// The file patterns of the wallpaper directory when the settings name none.
inline constexpr const char* kBitmapMask = "*.bmp";
// What a Linux installation writes into a settings file it creates: a user's pictures folder
// holds photos, not bitmaps.
inline constexpr const char* kPhotoMask = "*.bmp;*.jpg;*.jpeg;*.png;*.webp";

// The patterns of `mask` (the setting WMask): separated by ";", blanks around each dropped, empty
// ones and ones that name a folder (holding a separator) left out, each once. None left gives
// "*.bmp".
std::vector<std::string> WallpaperPatterns(const std::string& mask);

// The same patterns joined by ";", as the file list takes its mask.
std::string WallpaperMask(const std::string& mask);

}  // namespace dorvane
