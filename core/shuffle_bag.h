#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/random.h"
#include "core/rotation_state.h"

namespace dorvane {

// The shuffle without repeats: every picture of the folder once, in random order, before any
// picture is shown again. Works on the round that `state` keeps, so that it survives restarts.
class ShuffleBag {
 public:
  explicit ShuffleBag(RotationState& state) : state_(state) {}

  // Brings the round of `folder` up to date with `names`, the folder's pictures now (names without
  // the folder, each once): pictures gone drop out, pictures new to the round (a renamed one is
  // new) join those still to come at random places. A round of another folder is dropped. When
  // nothing is left to come, a new round of all of `names` starts, and its first picture is not
  // `last_shown` (while there are two pictures or more), so none shows twice in a row.
  void Refresh(const std::string& folder, const std::vector<std::string_view>& names,
               const std::string& last_shown, RandomGenerator& random);

  // The next picture's name, now counted as shown in this round; nothing when the round is over.
  std::optional<std::string> Take();

 private:
  RotationState& state_;
};

}  // namespace dorvane
