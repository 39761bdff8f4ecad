#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/options.h"
#include "core/random.h"
#include "core/rotation_state.h"

namespace dorvane {

// The candidates of a rotation: full paths kept sorted by the user's locale with letter case
// ignored, each file once. Paths compare part by part (the texts between separators), each part by
// the locale: the entries of one directory therefore order by their names alone, and the list
// keeps that directory once. Where the system takes paths that compare equal as one file
// (Windows), the first of them stays; where they are different files (Linux: "A.bmp" and
// "a.bmp"), all stay, ordered by their bytes after the locale's order.
class WallpaperList {
 public:
  // Adds `path` at its sorted place unless the list holds that file already.
  void Add(const std::string& path);
  // Adds many paths at once; the result is the same as adding them one by one in this order.
  void AddAll(const std::vector<std::string>& paths);
  void Clear();

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  // The full path of an entry.
  std::string operator[](std::size_t index) const;
  // The path of an entry relative to `folder` (ending in the separator) where the list holds it as
  // one text, a view into the list; nothing otherwise.
  std::optional<std::string_view> NameIn(std::size_t index, std::string_view folder) const;

  // Index of the entry that is `path` exactly, or else of the first entry equal to it without
  // regard to case; -1 when there is none.
  long Find(const std::string& path) const;

 private:
  friend void ListWallpapers(std::string dir, WallpaperList& list,
                             const std::vector<std::string>& patterns);

  // An entry: its key and then its name (the path without the shared prefix) in `text_`.
  struct Item {
    std::size_t offset;
    uint32_t key_size;
    uint32_t name_size;
    uint64_t head;  // 8 bytes of the key, big-endian, for sorting
  };

  std::string_view KeyOf(const Item& item) const;
  // Whether `entry` sorts before the entry with this key and name.
  bool Before(const Item& entry, std::string_view key, std::string_view name) const;
  // Whether two entries are one file.
  bool Same(const Item& a, const Item& b) const;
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

// Puts the full paths of the pictures of `dir` that match one of `patterns` ("*.bmp" unless the
// settings name others) into `list`, replacing what it held. Leaves `list` as it was when `dir`
// is empty, cannot be searched or holds no such picture. Names that hold a line break are left
// out: the settings file could not record them.
void ListWallpapers(std::string dir, WallpaperList& list,
                    const std::vector<std::string>& patterns = {"*.bmp"});

// The index of the wallpaper that follows `index` in a list of `count` entries by `method`:
// serial takes the next and wraps, random draws any from `random`, other methods keep `index`.
std::size_t NextWallpaperIndex(std::size_t index, std::size_t count, uint8_t method,
                               RandomGenerator& random);

inline constexpr const char* kNoWallpapersText =
    "Can't find Wallpapers directory OR no wallpapers in the directory";

// The text when every picture of the wallpaper directory is hidden from the rotation.
inline constexpr const char* kAllHiddenText =
    "Every picture of the wallpaper directory is hidden: show some again from the main window's "
    "context menu";

// Chooses the next wallpaper of the wallpaper directory of `settings`, sets it on every monitor
// with the settings' fit and records it as the current wallpaper, in the record (the pictures of
// the monitors, WCur.NAME, then dropped) and in the settings file. Where the monitors take pictures
// of their own (MonitorsOfTheirOwn), ChangeEachMonitor does the run instead. After such a run the
// serial method goes on after the last monitor's picture of this folder rather than after WCur.
// The pictures `state` hides are never chosen; with WNoRepeat the random method takes the next of
// the shuffle's round (ShuffleBag). A candidate that cannot be set (gone, unreadable, or a picture
// the desktop could not read) is passed over, with a line on standard error, for the next one: in
// order, or for the random method one drawn from those not yet tried; each is tried once. Returns
// "" once one was set, and adds it to the history of `state`; otherwise the text for the error
// window, leaving the record and the settings file as they were: kNoWallpapersText for an empty
// list, kAllHiddenText when every picture is hidden, the desktop's refusal (RefusalText) when it
// takes no picture at all, or else the first candidate's "Can't find : " and its path. A failed
// settings write (after the wallpaper was set) throws IniWriteError.
std::string ChangeWallpaper(Settings& settings, RotationState& state, RandomGenerator& random);

// AUTO: ChangeWallpaper with the state kept beside the settings file, saved again after a
// success. A run without the shuffle leaves no state file where there is none yet.
std::string AutoChangeWallpaper(Settings& settings, RandomGenerator& random);

// --next: AutoChangeWallpaper, starting the state file when there is none, so that the history
// is kept from then on.
std::string NextWallpaper(Settings& settings, RandomGenerator& random);

// Adds `path` to the history, unless it is the history's last already; keeps kHistoryLength.
void RecordShown(RotationState& state, const std::string& path);

// Saves `state` beside the settings file at `settings_path`; a failure is only said on standard
// error, since the wallpaper it remembers is set and recorded already.
void KeepRotationState(const std::string& settings_path, const RotationState& state);

}  // namespace dorvane
