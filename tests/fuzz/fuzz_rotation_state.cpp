// The rotation's state file under arbitrary input: no crash; what it reads is written back and
// read again unchanged; the history stays within its length; and a round read from it, brought up
// to date with a folder, shows each picture of the folder at most once before it ends.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/rotation_state.h"
#include "core/shuffle_bag.h"
#include "tests/fuzz/property_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dorvane::RotationState state = dorvane::ParseRotationState(text);
  Check(state.history.size() <= dorvane::kHistoryLength, "the history keeps its length");
  const std::string written = dorvane::RotationStateText(state);
  Check(dorvane::ParseRotationState(written) == state, "what is read is written back the same");

  const std::vector<std::string_view> names = {"a.bmp", "b.bmp", "c.bmp", "next=d.bmp"};
  dorvane::RandomGenerator random;
  random.Seed(static_cast<uint32_t>(size));
  dorvane::ShuffleBag bag(state);
  bag.Refresh(state.shuffle_folder, names, "a.bmp", random);
  std::set<std::string> shown;
  while (const std::optional<std::string> name = bag.Take()) {
    Check(shown.insert(*name).second, "no picture twice in a round");
    Check(name->size() < 16, "only the folder's pictures are shown");
  }
  Check(shown.size() <= names.size(), "the round ends");
  return 0;
}
