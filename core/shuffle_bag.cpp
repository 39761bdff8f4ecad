#include "core/shuffle_bag.h"

#include <string_view>
#include <unordered_set>
#include <utility>

namespace dorvane {

namespace {

void Shuffle(std::vector<std::string>& items, RandomGenerator& random) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const std::size_t j = random.Next(static_cast<uint32_t>(i));
    std::swap(items[i - 1], items[j]);
  }
}

// `items` without the names that are not in `present` and without those already in `seen`, each
// kept name added to `seen`.
void KeepPresent(std::vector<std::string>& items,
                 const std::unordered_set<std::string_view>& present,
                 std::unordered_set<std::string_view>& seen) {
  std::vector<std::string> kept;
  kept.reserve(items.size());
  for (std::string& name : items) {
    if (!present.contains(name) || seen.contains(name)) continue;
    kept.push_back(std::move(name));
    seen.insert(kept.back());  // `kept` is reserved whole: its strings do not move
  }
  items = std::move(kept);  // the strings stay where they are
}

}  // namespace

void ShuffleBag::Refresh(const std::string& folder, const std::vector<std::string>& names,
                         const std::string& last_shown, RandomGenerator& random) {
  if (state_.shuffle_folder != folder) {
    state_.shuffle_folder = folder;
    state_.upcoming.clear();
    state_.shown.clear();
  }
  const std::unordered_set<std::string_view> present(names.begin(), names.end());
  std::unordered_set<std::string_view> seen;
  // A picture the round counts as shown is not to come again in it.
  KeepPresent(state_.shown, present, seen);
  KeepPresent(state_.upcoming, present, seen);
  std::vector<std::string> fresh;
  for (const std::string& name : names) {
    if (!seen.contains(name)) fresh.push_back(name);
  }
  if (state_.upcoming.empty() && fresh.empty()) {
    // A new round.
    state_.shown.clear();
    state_.upcoming = names;
    Shuffle(state_.upcoming, random);
    const std::size_t count = state_.upcoming.size();
    if (count > 1 && state_.upcoming.back() == last_shown) {
      std::swap(state_.upcoming.back(),
                state_.upcoming[random.Next(static_cast<uint32_t>(count - 1))]);
    }
    return;
  }
  if (fresh.empty()) return;
  for (std::string& name : fresh) state_.upcoming.push_back(std::move(name));
  Shuffle(state_.upcoming, random);
}

std::optional<std::string> ShuffleBag::Take() {
  if (state_.upcoming.empty()) return std::nullopt;
  std::string name = std::move(state_.upcoming.back());
  state_.upcoming.pop_back();
  state_.shown.push_back(name);
  return name;
}

}  // namespace dorvane
