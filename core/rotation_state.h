#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

// What the rotation remembers besides the settings: the pictures hidden from it, the pictures it
// showed last, and the round of the shuffle. It lives in a file of its own beside the settings
// file, so that a large folder's round neither bloats the settings nor slows their saves.
namespace dorvane {

// The most pictures the history keeps.
inline constexpr std::size_t kHistoryLength = 50;

// The texts a round's names are views of. A text kept here never moves, so that a round of
// 100,000 names costs a few large blocks rather than 100,000 small strings.
class NameStore {
 public:
  // Keeps `text`; the view stays valid as long as the store.
  std::string_view Keep(std::string text) { return blocks_.emplace_back(std::move(text)); }

 private:
  std::deque<std::string> blocks_;
};

struct RotationState {
  // Full paths the rotation never chooses, in the order they were hidden.
  std::vector<std::string> hidden;
  // Full paths the rotation showed, oldest first, at most kHistoryLength.
  std::vector<std::string> history;
  // The shuffle's round: the folder it is of (as WDir gives it, ending in the separator), the
  // names in it still to come, the next one LAST, and the names shown in this round. The names
  // are views of texts in `names` (or of texts that live as long as the program).
  std::string shuffle_folder;
  std::vector<std::string_view> upcoming;
  std::vector<std::string_view> shown;
  // Shared by the copies of a state, which view the same texts.
  std::shared_ptr<NameStore> names = std::make_shared<NameStore>();
  // The same entries; where their texts are kept does not count.
  bool operator==(const RotationState& other) const {
    return hidden == other.hidden && history == other.history &&
           shuffle_folder == other.shuffle_folder && upcoming == other.upcoming &&
           shown == other.shown;
  }
};

// The state file of the settings file at `settings_path`: "dorvane.rotation" beside it.
std::string RotationStatePath(const std::string& settings_path);

// The state a file's text holds. A text that does not start with the file's own first line
// (damaged, foreign, empty) holds nothing; a line that cannot be read is passed over. Never fails.
RotationState ParseRotationState(std::string_view text);

// The file's text for `state`: the first line, then one "key=value" line per entry.
std::string RotationStateText(const RotationState& state);

// The state kept beside the settings file at `settings_path`; nothing when it is missing or
// cannot be read.
RotationState LoadRotationState(const std::string& settings_path);

// Replaces the state file atomically, as the settings file is replaced.
Result<void> SaveRotationState(const std::string& settings_path, const RotationState& state);

}  // namespace dorvane
