#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dorvane {

// The candidates of a rotation: full paths kept sorted by the user's locale with letter case
// ignored, free of entries that compare equal. Lookups use the same comparison as the order.
class WallpaperList {
 public:
  // Adds `path` at its sorted place unless an equal entry is there already.
  void Add(const std::string& path);
  // Adds many paths at once; the result is the same as adding them one by one in this order.
  void AddAll(std::vector<std::string> paths);
  void Clear() { entries_.clear(); }

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  const std::string& operator[](std::size_t index) const { return entries_[index].path; }

  // Index of the entry equal to `path`, or -1.
  long Find(const std::string& path) const;

 private:
  struct Entry {
    std::string key;
    std::string path;
  };
  std::vector<Entry> entries_;
};

// Puts the full paths of the bitmaps ("*.bmp") of `dir` into `list`, replacing what it held.
// Leaves `list` as it was when `dir` is empty, cannot be searched or holds no bitmap.
void ListWallpapers(std::string dir, WallpaperList& list);

// The index of the wallpaper that follows `index` in a list of `count` entries by `method`:
// serial takes the next and wraps, random draws any, other methods keep `index`.
std::size_t NextWallpaperIndex(std::size_t index, std::size_t count, uint8_t method);

inline constexpr const char* kNoWallpapersText =
    "Can't find Wallpapers directory OR no wallpapers in the directory";

// Chooses the next wallpaper of WpOptions.WDir, sets it and records it in WCur and the settings
// file. Returns "" on success, otherwise the text for the error window. A failed settings write
// (after the wallpaper was set) throws IniWriteError.
std::string AutoChangeWallpaper();

}  // namespace dorvane
