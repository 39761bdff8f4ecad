#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane {

// The candidates of a rotation: full paths kept sorted by the user's locale with letter case
// ignored, free of entries that compare equal. Lookups use the same comparison as the order.
// Paths compare part by part (the texts between separators), each part by the locale: the entries
// of one directory therefore order by their names alone, and the list keeps that directory once.
class WallpaperList {
 public:
  // Adds `path` at its sorted place unless an equal entry is there already.
  void Add(const std::string& path);
  // Adds many paths at once; the result is the same as adding them one by one in this order.
  void AddAll(const std::vector<std::string>& paths);
  void Clear();

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  // The full path of an entry.
  std::string operator[](std::size_t index) const;

  // Index of the entry equal to `path`, or -1.
  long Find(const std::string& path) const;

 private:
  friend void ListWallpapers(std::string dir, WallpaperList& list);

  // An entry: its key and then its name (the path without the shared prefix) in `text_`.
  struct Item {
    std::size_t offset;
    uint32_t key_size;
    uint32_t name_size;
    uint64_t head;  // 8 bytes of the key, big-endian, for sorting
  };

  std::string_view KeyOf(const Item& item) const;
  void SortRange(std::size_t first, std::size_t last, std::size_t depth);
  std::string_view NameOf(const Item& item) const;
  // Stores `path` after the others, out of order; SortAppended puts the list in order again.
  void Append(std::string_view path);
  // The same for a path given without the shared prefix.
  void AppendRelative(std::string_view name);
  void SortAppended();
  // Moves the shared prefix into every entry, so that paths outside it can join.
  void DropPrefix();

  std::string prefix_;      // the text every entry's path starts with, up to a separator
  std::string prefix_key_;  // its key, with which every entry's key starts
  std::string text_;
  std::vector<Item> items_;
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
