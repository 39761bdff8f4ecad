#include "core/monitor_rotation.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/path.h"
#include "core/current_shell.h"
#include "core/rotation.h"
#include "core/wallpaper.h"
#include "core/wallpaper_mask.h"

namespace dorvane {

namespace {

const std::string* ValueFor(const std::vector<MonitorSetting>& settings, const std::string& name) {
  for (const MonitorSetting& setting : settings) {
    if (setting.monitor == name) return &setting.value;
  }
  return nullptr;
}

// A folder as the key of its pictures: "/p" and "/p/" are one.
std::string FolderKey(std::string dir) {
  if (!dir.empty() && dir.back() != kPathSeparator) dir.push_back(kPathSeparator);
  return dir;
}

// A picture chosen: as the list holds it (the record's) and as the desktop gets it.
struct Pick {
  std::string path;
  std::string shown;
};

// The pictures of one folder, and the choice among them for the monitors that take from it in turn.
class FolderChoice {
 public:
  FolderChoice(const std::string& dir, const std::vector<std::string>& patterns,
               const std::unordered_set<std::string>& hidden)
      : hidden_(hidden) {
    ListWallpapers(dir, list_, patterns);
    shown_.resize(list_.Count());
    checked_.resize(list_.Count(), false);
  }

  bool Empty() const { return list_.Empty(); }
  long Find(const std::string& path) const { return path.empty() ? -1 : list_.Find(path); }

  // Serial choices go on after the entry `last` (-1: from the first).
  void StartAfter(long last) {
    cursor_ = last < 0 ? 0 : (static_cast<std::size_t>(last) + 1) % list_.Count();
  }

  // The next picture by `method` (`own` is the monitor's current one, which another method keeps);
  // nothing when none of the folder can be shown. `first_error` gets the first reason to pass over.
  std::optional<Pick> Next(uint8_t method, const std::string& own, RandomGenerator& random,
                           std::string& first_error) {
    if (method == kChoiceRandom) return NextRandom(random, first_error);
    if (method != kChoiceSerial) {
      const long found = Find(own);
      cursor_ = found < 0 ? 0 : static_cast<std::size_t>(found);
    }
    for (std::size_t step = 0; step < list_.Count(); ++step) {
      const std::size_t index = cursor_;
      cursor_ = (cursor_ + 1) % list_.Count();
      if (Showable(index, first_error)) return Pick{list_[index], *shown_[index]};
    }
    return std::nullopt;
  }

 private:
  // Draws from the entries not yet drawn in this run, so that the monitors show different
  // pictures; once each was drawn, all that can be shown are in the draw again.
  std::optional<Pick> NextRandom(RandomGenerator& random, std::string& first_error) {
    if (!drawn_started_) {
      for (std::size_t i = 0; i < list_.Count(); ++i) undrawn_.push_back(i);
      drawn_started_ = true;
    }
    for (int round = 0; round < 2; ++round) {
      while (!undrawn_.empty()) {
        const std::size_t drawn = random.Next(static_cast<uint32_t>(undrawn_.size()));
        const std::size_t index = undrawn_[drawn];
        undrawn_[drawn] = undrawn_.back();
        undrawn_.pop_back();
        if (Showable(index, first_error)) return Pick{list_[index], *shown_[index]};
      }
      for (std::size_t i = 0; i < list_.Count(); ++i) {
        if (shown_[i]) undrawn_.push_back(i);
      }
    }
    return std::nullopt;
  }

  // Checks an entry once, saying on standard error why it is passed over; a hidden picture is
  // passed over without a word, as the user asked.
  bool Showable(std::size_t index, std::string& first_error) {
    if (!checked_[index]) {
      checked_[index] = true;
      const std::string path = list_[index];
      if (hidden_.contains(path)) return false;
      shown_[index] = ShowableName(path);
      if (!shown_[index]) {
        const std::string error_text = "Can't find : " + path;
        // Nobody may be there to read a box for a picture passed over: the journal of an
        // unattended run tells it.
        std::fprintf(stderr, "dorvane: passed over: %s\n", error_text.c_str());
        if (first_error.empty()) first_error = error_text;
      }
    }
    return shown_[index].has_value();
  }

  WallpaperList list_;
  const std::unordered_set<std::string>& hidden_;
  std::vector<std::optional<std::string>> shown_;
  std::vector<bool> checked_;
  std::size_t cursor_ = 0;
  std::vector<std::size_t> undrawn_;
  bool drawn_started_ = false;
};

}  // namespace

std::vector<shell::Monitor> MonitorsOfTheirOwn(const WallpaperOptions& options) {
  if (options.fit == Fit::kSpan) return {};
  if (!options.each_monitor && options.monitor_dirs.empty()) return {};
  Result<std::vector<shell::Monitor>> monitors = CurrentShell().Monitors();
  if (!monitors) {
    std::fprintf(stderr, "dorvane: could not %s\n", monitors.failure().Describe().c_str());
    return {};
  }
  const bool named = std::any_of(monitors->begin(), monitors->end(), [&](const auto& monitor) {
    return ValueFor(options.monitor_dirs, monitor.name) != nullptr;
  });
  if (named || (options.each_monitor && monitors->size() >= 2)) return std::move(*monitors);
  return {};
}

std::string ChangeEachMonitor(Settings& settings, const std::vector<shell::Monitor>& monitors,
                              const std::vector<std::string>& hidden_pictures,
                              RandomGenerator& random) {
  const std::unordered_set<std::string> hidden(hidden_pictures.begin(), hidden_pictures.end());
  WallpaperOptions& options = settings.options;
  const std::vector<std::string> patterns = WallpaperPatterns(options.mask);
  // The folders by key, each listed once, in the order the monitors first name them.
  std::vector<std::pair<std::string, std::unique_ptr<FolderChoice>>> folders;
  auto folder = [&](const std::string& dir) -> FolderChoice& {
    const std::string key = FolderKey(dir);
    for (auto& [known, choice] : folders) {
      if (known == key) return *choice;
    }
    auto choice = std::make_unique<FolderChoice>(dir, patterns, hidden);
    // The previous run showed the pictures of this folder in the monitors' order: the serial
    // choice goes on after the last of them, or after WCur when it showed one picture for all.
    long last = -1;
    for (const MonitorSetting& shown : options.monitor_current) {
      if (const long found = choice->Find(shown.value); found >= 0) last = found;
    }
    if (last < 0) last = choice->Find(options.current_wallpaper);
    if (!choice->Empty()) choice->StartAfter(last);
    return *folders.emplace_back(key, std::move(choice)).second;
  };

  shell::WallpaperLayout layout{options.fit, {}};
  const std::string shown_before = options.current_wallpaper;
  std::vector<MonitorSetting> current;
  std::string first_error;
  for (const shell::Monitor& monitor : monitors) {
    FolderChoice* choice = nullptr;
    if (const std::string* own_dir = ValueFor(options.monitor_dirs, monitor.name)) {
      if (FolderChoice& own = folder(*own_dir); !own.Empty()) {
        choice = &own;
      } else {
        std::fprintf(stderr, "dorvane: no pictures for %s in %s: it takes those of %s\n",
                     monitor.name.c_str(), own_dir->c_str(), options.wallpaper_dir.c_str());
      }
    }
    if (choice == nullptr) choice = &folder(options.wallpaper_dir);
    if (choice->Empty()) continue;
    const std::string* own = ValueFor(options.monitor_current, monitor.name);
    std::optional<Pick> pick =
        choice->Next(options.choice_method, own ? *own : std::string(), random, first_error);
    if (!pick) continue;
    layout.pictures.push_back({monitor.name, std::move(pick->shown)});
    // A name no key can hold, or one given twice, is shown but not recorded.
    if (HoldableMonitorName(monitor.name) && ValueFor(current, monitor.name) == nullptr) {
      current.push_back({monitor.name, pick->path});
    }
    if (layout.pictures.size() == 1) options.current_wallpaper = std::move(pick->path);
  }
  if (layout.pictures.empty()) {
    if (!first_error.empty()) return first_error;
    return hidden.empty() ? kNoWallpapersText : kAllHiddenText;
  }

  // A layout the desktop did not take is reported, and nothing is recorded: the monitors still
  // show what the record says.
  std::string named;
  for (const shell::WallpaperLayout::Placed& placed : layout.pictures) {
    named += (named.empty() ? "" : ", ") + placed.monitor + "=" + placed.path;
  }
  if (std::optional<Refusal> refused = ShowLayout(layout, named)) {
    options.current_wallpaper = shown_before;
    return refused->text;
  }
  options.monitor_current = std::move(current);
  settings.Save();
  return std::string();
}

}  // namespace dorvane
