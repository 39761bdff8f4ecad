#include "core/shuffle_bag.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace dorvane {

namespace {

void Shuffle(std::vector<std::string_view>& items, RandomGenerator& random) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const std::size_t j = random.Next(static_cast<uint32_t>(i));
    std::swap(items[i - 1], items[j]);
  }
}

// Where each of the folder's names stands in their list, found by the name: an open-addressed
// table of positions, one allocation for the whole folder (a round may hold 100,000 names, and a
// node per name would cost more than the rest of the rotation).
class NameIndex {
 public:
  static constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

  explicit NameIndex(const std::vector<std::string_view>& names) : names_(names) {
    std::size_t capacity = 16;
    while (capacity < names.size() * 2) capacity *= 2;
    slots_.assign(capacity, Slot{0, kEmpty});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const uint32_t hash = Hash(names[i]);
      const std::size_t slot = Probe(names[i], hash);
      if (slots_[slot].position == kEmpty) slots_[slot] = Slot{hash, static_cast<uint32_t>(i)};
    }
  }

  // The position of `name` in the names (the first, where a name is there twice), else kMissing.
  std::size_t Find(std::string_view name) const {
    const uint32_t position = slots_[Probe(name, Hash(name))].position;
    return position == kEmpty ? kMissing : position;
  }

  // Whether the name at `position` is the one the index finds for its text: false for repeats.
  bool IsFirst(std::size_t position) const { return Find(names_[position]) == position; }

 private:
  static constexpr uint32_t kEmpty = static_cast<uint32_t>(-1);
  struct Slot {
    uint32_t hash;
    uint32_t position;
  };

  static uint32_t Hash(std::string_view name) {
    return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
  }

  // The slot that holds `name`, or the empty slot where it would go.
  std::size_t Probe(std::string_view name, uint32_t hash) const {
    std::size_t slot = hash & mask_;
    while (slots_[slot].position != kEmpty &&
           (slots_[slot].hash != hash || names_[slots_[slot].position] != name)) {
      slot = (slot + 1) & mask_;
    }
    return slot;
  }

  const std::vector<std::string_view>& names_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

// `items` without the names that are not in the folder and without those already `taken`, each
// kept name marked as taken.
void KeepPresent(std::vector<std::string_view>& items, const NameIndex& index,
                 std::vector<bool>& taken) {
  std::size_t kept = 0;
  for (const std::string_view name : items) {
    const std::size_t position = index.Find(name);
    if (position == NameIndex::kMissing || taken[position]) continue;
    taken[position] = true;
    items[kept++] = name;
  }
  items.resize(kept);
}

// Copies of `names` kept in `store` as one text, appended to `items`: the folder's names are views
// of a listing that ends with the run, the round's must last as long as the state.
void AppendKept(const std::vector<std::string_view>& names, NameStore& store,
                std::vector<std::string_view>& items) {
  std::string text;
  std::size_t size = 0;
  for (const std::string_view name : names) size += name.size();
  text.reserve(size);
  for (const std::string_view name : names) text.append(name);
  const std::string_view kept = store.Keep(std::move(text));
  std::size_t offset = 0;
  for (const std::string_view name : names) {
    items.push_back(kept.substr(offset, name.size()));
    offset += name.size();
  }
}

}  // namespace

void ShuffleBag::Refresh(const std::string& folder, const std::vector<std::string_view>& names,
                         const std::string& last_shown, RandomGenerator& random) {
  if (state_.shuffle_folder != folder) {
    state_.shuffle_folder = folder;
    state_.upcoming.clear();
    state_.shown.clear();
  }
  const NameIndex index(names);
  std::vector<bool> taken(names.size(), false);
  // A picture the round counts as shown is not to come again in it.
  KeepPresent(state_.shown, index, taken);
  KeepPresent(state_.upcoming, index, taken);
  std::vector<std::string_view> fresh;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!taken[i] && index.IsFirst(i)) fresh.push_back(names[i]);
  }
  if (state_.upcoming.empty() && fresh.empty()) {
    // A new round.
    state_.shown.clear();
    state_.upcoming.clear();
    AppendKept(names, *state_.names, state_.upcoming);
    Shuffle(state_.upcoming, random);
    const std::size_t count = state_.upcoming.size();
    if (count > 1 && state_.upcoming.back() == last_shown) {
      std::swap(state_.upcoming.back(),
                state_.upcoming[random.Next(static_cast<uint32_t>(count - 1))]);
    }
    return;
  }
  if (fresh.empty()) return;
  AppendKept(fresh, *state_.names, state_.upcoming);
  Shuffle(state_.upcoming, random);
}

std::optional<std::string> ShuffleBag::Take() {
  if (state_.upcoming.empty()) return std::nullopt;
  const std::string_view name = state_.upcoming.back();
  state_.upcoming.pop_back();
  state_.shown.push_back(name);
  return std::string(name);
}

}  // namespace dorvane
