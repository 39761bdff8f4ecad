#include "core/rotation.h"

#include <algorithm>

#include "core/options.h"
#include "core/random.h"
#include "core/wallpaper.h"
#include "platform/collation.h"
#include "platform/filesystem.h"
#include "platform/path.h"

namespace dorvane {

void WallpaperList::Add(const std::string& path) {
  std::string key = platform::CollationKey(path);
  auto place =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const Entry& entry, const std::string& k) { return entry.key < k; });
  if (place != entries_.end() && place->key == key) return;
  entries_.insert(place, Entry{std::move(key), path});
}

void WallpaperList::AddAll(std::vector<std::string> paths) {
  if (!entries_.empty()) {
    for (const std::string& path : paths) Add(path);
    return;
  }
  // One key per path and one sort, instead of an insertion per path; the stable sort keeps the
  // first of equal entries, as adding them one by one would.
  entries_.reserve(paths.size());
  for (std::string& path : paths) {
    std::string key = platform::CollationKey(path);
    entries_.push_back(Entry{std::move(key), std::move(path)});
  }
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                 entries_.end());
}

long WallpaperList::Find(const std::string& path) const {
  const std::string key = platform::CollationKey(path);
  auto place =
      std::lower_bound(entries_.begin(), entries_.end(), key,
                       [](const Entry& entry, const std::string& k) { return entry.key < k; });
  if (place == entries_.end() || place->key != key) return -1;
  return static_cast<long>(place - entries_.begin());
}

void ListWallpapers(std::string dir, WallpaperList& list) {
  if (dir.empty()) return;
  if (dir.back() != platform::kPathSeparator) dir.push_back(platform::kPathSeparator);
  std::optional<std::vector<std::string>> names = platform::FindBitmapEntries(dir);
  if (!names || names->empty()) return;
  for (std::string& name : *names) name.insert(0, dir);
  list.Clear();
  list.AddAll(std::move(*names));
}

std::size_t NextWallpaperIndex(std::size_t index, std::size_t count, uint8_t method) {
  switch (method) {
    case kChoiceSerial:
      return index + 1 >= count ? 0 : index + 1;
    case kChoiceRandom:
      return Random.Next(static_cast<uint32_t>(count));
    default:
      return index;
  }
}

std::string AutoChangeWallpaper() {
  WallpaperList list;
  ListWallpapers(WpOptions.WDir, list);
  if (list.Empty()) return kNoWallpapersText;

  std::size_t index = 0;
  if (!WpOptions.WCur.empty()) {
    const long found = list.Find(WpOptions.WCur);
    index = NextWallpaperIndex(found < 0 ? 0 : static_cast<std::size_t>(found), list.Count(),
                               WpOptions.WChM);
  }
  WpOptions.WCur = list[index];
  std::string error_text = SetWallpaper(WpOptions.WCur);
  if (error_text.empty()) SaveOptions();
  return error_text;
}

}  // namespace dorvane
