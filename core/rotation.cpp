#include "core/rotation.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/path.h"
#include "core/monitor_rotation.h"
#include "core/recordable.h"
#include "core/shuffle_bag.h"
#include "core/wallpaper.h"
#include "core/wallpaper_mask.h"
#include "platform/collation.h"
#include "platform/filesystem.h"

namespace dorvane {

namespace {

// The key of one part of a path, escaped so that the part mark 0 stays below every byte of it:
// 0 becomes 1 1 and 1 becomes 1 2, which keeps the order of keys. An empty part adds nothing (the
// system's key of an empty text need not be empty), so that a directory's key, which ends in an
// empty part after its separator, starts the key of every path in it.
void AppendPartKey(std::string_view part, std::string& out) {
  if (part.empty()) return;
  for (const char c : platform::CollationKey(std::string(part))) {
    if (c == '\0' || c == '\1') {
      out.push_back('\1');
      out.push_back(c == '\0' ? '\1' : '\2');
    } else {
      out.push_back(c);
    }
  }
}

// The list's key of a path: the keys of its parts, each followed by the mark 0 where a separator
// stood.
void AppendPathKey(std::string_view path, std::string& out) {
  while (true) {
    const std::size_t separator = path.find(kPathSeparator);
    AppendPartKey(path.substr(0, separator), out);
    if (separator == std::string_view::npos) return;
    out.push_back('\0');
    path.remove_prefix(separator + 1);
  }
}

// Bytes `depth` to `depth` + 7 of a key, big-endian, zeros past its end.
uint64_t Head(std::string_view key, std::size_t depth) {
  uint64_t head = 0;
  for (std::size_t i = depth; i < depth + 8; ++i) {
    head = head << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return head;
}

// The picture the serial rotation goes on after: once a run gave each monitor its own, the last
// monitor's from this list, so that a run after a monitor was unplugged shows none again; WCur
// otherwise, and for the other methods.
const std::string& LastShown(const WallpaperOptions& options, const WallpaperList& list) {
  if (options.choice_method == kChoiceSerial) {
    for (auto shown = options.monitor_current.rbegin(); shown != options.monitor_current.rend();
         ++shown) {
      if (list.Find(shown->value) >= 0) return shown->value;
    }
  }
  return options.current_wallpaper;
}

// The candidates of one run, in the order they are tried, each once; hidden pictures are never
// among them. The first is the rotation's choice: serial the one after the last shown, random a
// draw (with WNoRepeat the next of the shuffle's round), another method the current one.
class CandidateOrder {
 public:
  CandidateOrder(const WallpaperList& list, const WallpaperOptions& options,
                 const std::unordered_set<std::string>& hidden, RotationState& state,
                 RandomGenerator& random)
      : list_(list), hidden_(hidden), random_(random), method_(options.choice_method), bag_(state) {
    if (method_ == kChoiceRandom && options.no_repeat) {
      StartShuffle(options.wallpaper_dir, options.current_wallpaper);
      return;
    }
    if (const std::string& current = LastShown(options, list); !current.empty()) {
      const long found = list.Find(current);
      index_ = NextWallpaperIndex(found < 0 ? 0 : static_cast<std::size_t>(found), list.Count(),
                                  method_, random);
    }
  }

  // The next candidate's full path; nothing once each was tried.
  std::optional<std::string> Next() {
    if (shuffle_) return NextShuffled();
    // A candidate that cannot be set is passed over for another, each tried once: otherwise one
    // bad entry would hold a serial rotation on itself for good. The random method draws the next
    // from those not yet tried, the others take the following entry.
    while (tried_ < list_.Count()) {
      if (tried_ > 0 && method_ == kChoiceRandom) {
        if (tried_ == 1) {
          for (std::size_t i = 0; i < list_.Count(); ++i) {
            if (i != index_) untried_.push_back(i);
          }
        }
        const std::size_t drawn = random_.Next(static_cast<uint32_t>(untried_.size()));
        index_ = untried_[drawn];
        untried_[drawn] = untried_.back();
        untried_.pop_back();
      } else if (tried_ > 0) {
        index_ = index_ + 1 >= list_.Count() ? 0 : index_ + 1;
      }
      ++tried_;
      std::string candidate = list_[index_];
      if (!hidden_.contains(candidate)) return candidate;
    }
    return std::nullopt;
  }

 private:
  void StartShuffle(std::string folder, const std::string& current) {
    shuffle_ = true;
    if (!folder.empty() && folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
    folder_ = std::move(folder);
    for (std::size_t i = 0; i < list_.Count(); ++i) {
      if (!hidden_.empty() && hidden_.contains(list_[i])) continue;
      if (const std::optional<std::string_view> name = list_.NameIn(i, folder_)) {
        names_.push_back(*name);
        continue;
      }
      // An entry the list keeps apart from the folder's text: its name is kept here.
      const std::string path = list_[i];
      if (!path.starts_with(folder_)) continue;
      names_.push_back(owned_names_.emplace_back(path.substr(folder_.size())));
    }
    last_name_ = current.starts_with(folder_) ? current.substr(folder_.size()) : std::string();
    bag_.Refresh(folder_, names_, last_name_, random_);
  }

  std::optional<std::string> NextShuffled() {
    if (tried_ >= names_.size()) return std::nullopt;
    ++tried_;
    std::optional<std::string> name = bag_.Take();
    if (!name) {
      // The round ended among pictures that could not be set: the next round goes on.
      bag_.Refresh(folder_, names_, last_name_, random_);
      name = bag_.Take();
    }
    if (!name) return std::nullopt;
    last_name_ = *name;
    return folder_ + *name;
  }

  const WallpaperList& list_;
  const std::unordered_set<std::string>& hidden_;
  RandomGenerator& random_;
  uint8_t method_;
  ShuffleBag bag_;
  std::size_t index_ = 0;
  std::size_t tried_ = 0;
  std::vector<std::size_t> untried_;
  // The shuffle's folder, ending in the separator, and the names of its pictures not hidden.
  bool shuffle_ = false;
  std::string folder_;
  std::vector<std::string_view> names_;
  std::deque<std::string> owned_names_;
  std::string last_name_;
};

}  // namespace

std::string_view WallpaperList::KeyOf(const Item& item) const {
  return std::string_view(text_).substr(item.offset, item.key_size);
}

std::string_view WallpaperList::NameOf(const Item& item) const {
  return std::string_view(text_).substr(item.offset + item.key_size, item.name_size);
}

void WallpaperList::Clear() {
  prefix_.clear();
  prefix_key_.clear();
  text_.clear();
  items_.clear();
}

void WallpaperList::SortRange(std::size_t first, std::size_t last, std::size_t depth) {
  // The entries in [first, last) agree in their keys' first `depth` bytes. They are ordered by
  // the next 8 bytes as one number, a key that ends within them before a longer one, and the
  // order of appending between equal keys; runs that agree in all 8 go on with the next 8. Most
  // comparisons are thus between two numbers beside each other in memory, not between texts.
  auto window = [depth](const Item& item) {
    return std::min<std::size_t>(item.key_size > depth ? item.key_size - depth : 0, 8);
  };
  const auto begin = items_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = items_.begin() + static_cast<std::ptrdiff_t>(last);
  std::sort(begin, end, [this, &window](const Item& a, const Item& b) {
    if (a.head != b.head) return a.head < b.head;
    const std::size_t wa = window(a), wb = window(b);
    if (wa != wb) return wa < wb;
    // A window that holds the end of both keys leaves them equal; where equal keys may be two
    // files, their bytes order them.
    if (wa < 8 && !kFileNamesIgnoreCase) {
      const int order = NameOf(a).compare(NameOf(b));
      if (order != 0) return order < 0;
    }
    return a.offset < b.offset;
  });
  for (std::size_t run = first; run < last;) {
    std::size_t run_end = run + 1;
    while (run_end < last && items_[run_end].head == items_[run].head &&
           window(items_[run_end]) == window(items_[run])) {
      ++run_end;
    }
    if (run_end - run > 1 && window(items_[run]) == 8) {
      for (std::size_t i = run; i < run_end; ++i) {
        items_[i].head = Head(KeyOf(items_[i]), depth + 8);
      }
      SortRange(run, run_end, depth + 8);
    }
    run = run_end;
  }
}

void WallpaperList::AppendRelative(std::string_view name) {
  Item item{text_.size(), 0, static_cast<uint32_t>(name.size()), 0};
  AppendPathKey(name, text_);
  item.key_size = static_cast<uint32_t>(text_.size() - item.offset);
  item.head = Head(KeyOf(item), 0);
  text_.append(name);
  items_.push_back(item);
}

void WallpaperList::Append(std::string_view path) {
  if (items_.empty()) {
    Clear();
    const std::size_t separator = path.rfind(kPathSeparator);
    prefix_ = path.substr(0, separator == std::string_view::npos ? 0 : separator + 1);
    AppendPathKey(prefix_, prefix_key_);
  } else if (path.substr(0, prefix_.size()) != prefix_) {
    DropPrefix();
  }
  AppendRelative(path.substr(prefix_.size()));
}

bool WallpaperList::Before(const Item& entry, std::string_view key, std::string_view name) const {
  const int order = KeyOf(entry).compare(key);
  if (order != 0 || kFileNamesIgnoreCase) return order < 0;
  return NameOf(entry) < name;
}

bool WallpaperList::Same(const Item& a, const Item& b) const {
  return KeyOf(a) == KeyOf(b) && (kFileNamesIgnoreCase || NameOf(a) == NameOf(b));
}

void WallpaperList::SortAppended() {
  // Ties go by the order of appending, and the first of equal entries stays.
  SortRange(0, items_.size(), 0);
  items_.erase(std::unique(items_.begin(), items_.end(),
                           [this](const Item& a, const Item& b) { return Same(a, b); }),
               items_.end());
}

void WallpaperList::DropPrefix() {
  if (prefix_.empty()) return;
  std::string text;
  text.reserve(text_.size() + items_.size() * (prefix_key_.size() + prefix_.size()));
  for (Item& item : items_) {
    const std::size_t offset = text.size();
    text.append(prefix_key_).append(KeyOf(item)).append(prefix_).append(NameOf(item));
    item = Item{offset, static_cast<uint32_t>(item.key_size + prefix_key_.size()),
                static_cast<uint32_t>(item.name_size + prefix_.size()), 0};
    item.head = Head(std::string_view(text).substr(offset, item.key_size), 0);
  }
  text_.swap(text);
  prefix_.clear();
  prefix_key_.clear();
}

void WallpaperList::Add(const std::string& path) {
  Append(path);
  const Item item = items_.back();
  items_.pop_back();
  auto place = std::lower_bound(items_.begin(), items_.end(), item,
                                [this](const Item& entry, const Item& added) {
                                  return Before(entry, KeyOf(added), NameOf(added));
                                });
  if (place != items_.end() && Same(*place, item)) {
    text_.resize(item.offset);
    return;
  }
  items_.insert(place, item);
}

void WallpaperList::AddAll(const std::vector<std::string>& paths) {
  if (!items_.empty()) {
    for (const std::string& path : paths) Add(path);
    return;
  }
  // One sort instead of an insertion per path.
  for (const std::string& path : paths) Append(path);
  SortAppended();
}

std::string WallpaperList::operator[](std::size_t index) const {
  return prefix_ + std::string(NameOf(items_[index]));
}

std::optional<std::string_view> WallpaperList::NameIn(std::size_t index,
                                                      std::string_view folder) const {
  const std::string_view name = NameOf(items_[index]);
  if (folder.size() < prefix_.size() || !folder.starts_with(prefix_)) return std::nullopt;
  const std::string_view rest = folder.substr(prefix_.size());
  if (!name.starts_with(rest)) return std::nullopt;
  return name.substr(rest.size());
}

long WallpaperList::Find(const std::string& path) const {
  std::string key;
  AppendPathKey(path, key);
  if (key.compare(0, prefix_key_.size(), prefix_key_) != 0) return -1;
  const std::string_view rest = std::string_view(key).substr(prefix_key_.size());
  struct ByKey {
    const WallpaperList* list;
    bool operator()(const Item& entry, std::string_view k) const { return list->KeyOf(entry) < k; }
    bool operator()(std::string_view k, const Item& entry) const { return k < list->KeyOf(entry); }
  };
  const auto [first, last] = std::equal_range(items_.begin(), items_.end(), rest, ByKey{this});
  if (first == last) return -1;
  // Where equal keys may be two files, the path itself comes first; otherwise the first of the
  // entries equal to it without regard to case.
  auto found = first;
  if (!kFileNamesIgnoreCase && path.starts_with(prefix_)) {
    const std::string_view name = std::string_view(path).substr(prefix_.size());
    const auto exact =
        std::find_if(first, last, [&](const Item& item) { return NameOf(item) == name; });
    if (exact != last) found = exact;
  }
  return static_cast<long>(found - items_.begin());
}

void ListWallpapers(std::string dir, WallpaperList& list,
                    const std::vector<std::string>& patterns) {
  if (dir.empty()) return;
  if (dir.back() != kPathSeparator) dir.push_back(kPathSeparator);
  // The list changes only once the directory has shown a picture.
  bool started = false;
  platform::ForEachMatchingEntry(dir, patterns, [&](const std::string& name) {
    // The settings file cannot record a name that holds a line break.
    if (!Recordable(name)) return;
    if (!started) {
      list.Clear();
      list.prefix_ = dir;
      AppendPathKey(dir, list.prefix_key_);
      started = true;
    }
    list.AppendRelative(name);
  });
  if (started) list.SortAppended();
}

std::size_t NextWallpaperIndex(std::size_t index, std::size_t count, uint8_t method,
                               RandomGenerator& random) {
  switch (method) {
    case kChoiceSerial:
      return index + 1 >= count ? 0 : index + 1;
    case kChoiceRandom:
      return random.Next(static_cast<uint32_t>(count));
    default:
      return index;
  }
}

std::string ChangeWallpaper(Settings& settings, RotationState& state, RandomGenerator& random) {
  if (const std::vector<shell::Monitor> monitors = MonitorsOfTheirOwn(settings.options);
      !monitors.empty()) {
    std::string text = ChangeEachMonitor(settings, monitors, state.hidden, random);
    if (text.empty()) RecordShown(state, settings.options.current_wallpaper);
    return text;
  }
  WallpaperOptions& options = settings.options;
  WallpaperList list;
  ListWallpapers(options.wallpaper_dir, list, WallpaperPatterns(options.mask));
  if (list.Empty()) return kNoWallpapersText;

  const std::unordered_set<std::string> hidden(state.hidden.begin(), state.hidden.end());
  CandidateOrder order(list, options, hidden, state, random);
  std::string first_error;
  while (const std::optional<std::string> candidate = order.Next()) {
    const std::optional<std::string> shown = ShowableName(*candidate);
    std::optional<Refusal> refused;
    if (!shown) {
      refused = Refusal{"Can't find : " + *candidate, true};
    } else {
      refused = ShowPicture(*shown, options.fit, *candidate);
    }
    if (!refused) {
      options.current_wallpaper = *candidate;
      // Every monitor shows it: the pictures of a run per monitor are no longer shown.
      options.monitor_current.clear();
      settings.Save();
      RecordShown(state, options.current_wallpaper);
      return std::string();
    }
    // A desktop that takes no picture takes no other either: the run ends with its reason.
    if (!refused->of_picture) return refused->text;
    // Nobody may be there to read a box for a picture passed over: the journal of an unattended
    // run tells it.
    std::fprintf(stderr, "dorvane: passed over: %s\n", refused->text.c_str());
    if (first_error.empty()) first_error = std::move(refused->text);
  }
  // None could be set: the first choice's reason is reported and the record stays as it was.
  return first_error.empty() ? kAllHiddenText : first_error;
}

namespace {

std::string ChangeAndKeep(Settings& settings, RandomGenerator& random, bool start_keeping) {
  // Plain AUTO runs leave no file of their own until something of the rotation's memory is used:
  // the shuffle, back, skip or hide.
  const bool keep = start_keeping || settings.options.no_repeat ||
                    platform::FileExists(RotationStatePath(settings.path));
  RotationState state = keep ? LoadRotationState(settings.path) : RotationState{};
  std::string text = ChangeWallpaper(settings, state, random);
  if (text.empty() && keep) KeepRotationState(settings.path, state);
  return text;
}

}  // namespace

std::string AutoChangeWallpaper(Settings& settings, RandomGenerator& random) {
  return ChangeAndKeep(settings, random, false);
}

std::string NextWallpaper(Settings& settings, RandomGenerator& random) {
  return ChangeAndKeep(settings, random, true);
}

void RecordShown(RotationState& state, const std::string& path) {
  if (path.empty() || (!state.history.empty() && state.history.back() == path)) return;
  state.history.push_back(path);
  if (state.history.size() > kHistoryLength) state.history.erase(state.history.begin());
}

void KeepRotationState(const std::string& settings_path, const RotationState& state) {
  // The wallpaper is set and recorded already; what is lost is only the memory of the shuffle
  // and the history, which the next run starts anew.
  if (const Result<void> saved = SaveRotationState(settings_path, state); !saved) {
    std::fprintf(stderr, "dorvane: could not keep the rotation's state: %s\n",
                 saved.failure().Describe().c_str());
  }
}

}  // namespace dorvane
