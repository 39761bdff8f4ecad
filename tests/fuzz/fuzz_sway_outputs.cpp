// sway's replies under arbitrary input: reading them never crashes and never fails other than as
// invalid data; every monitor it gives is one the program can compose for, named once, in reading
// order; the configuration a reply holds reads as placements.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/linux/json_value.h"
#include "shell/linux/sway_text.h"
#include "tests/fuzz/property_check.h"

using dorvane::FailureKind;
using dorvane::Result;
using dorvane::shell::Monitor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  namespace sway = dorvane::shell::linux_desktop;

  // Whether the reply parses as JSON at all, taken first so that each success below can be held to
  // it: monitors or a command's success from text that is not JSON fail the run.
  const bool json = static_cast<bool>(sway::ParseJson(reply));
  const Result<std::vector<Monitor>> monitors = sway::SwayOutputs(reply);
  if (!monitors) {
    Check(monitors.failure().kind == FailureKind::kInvalidData, "a refused reply is invalid data");
  } else {
    Check(json, "outputs only from JSON");
    for (std::size_t i = 0; i < monitors->size(); ++i) {
      const Monitor& m = (*monitors)[i];
      Check(!m.name.empty(), "a name");
      Check(m.bounds.width > 0 && m.bounds.height > 0 && m.pixels.width > 0 && m.pixels.height > 0,
            "positive sizes");
      Check(m.bounds.width <= 32768 && m.bounds.height <= 32768 && m.pixels.width <= 32768 &&
                m.pixels.height <= 32768,
            "sizes of a monitor");
      Check(m.bounds.left >= -(1 << 24) && m.bounds.left <= 1 << 24 && m.bounds.top >= -(1 << 24) &&
                m.bounds.top <= 1 << 24,
            "places of a layout");
      // Each monitor is compared with every one before it, so both rules hold for all pairs:
      // monitors at left 0 then at left 0, top 10 pass; left 1920 then left 0 fails.
      for (std::size_t j = 0; j < i; ++j) {
        const Monitor& before = (*monitors)[j];
        Check(before.name != m.name, "each name once");
        // Ordered by the left edge first, the top edge only breaking ties; two monitors at the
        // same place pass.
        Check(before.bounds.left < m.bounds.left ||
                  (before.bounds.left == m.bounds.left && before.bounds.top <= m.bounds.top),
              "left to right, then top to bottom");
      }
    }
  }

  const Result<void> succeeded = sway::SwayCommandSucceeded(reply);
  Check(!succeeded || json, "success only from JSON");
  const Result<std::string> config = sway::SwayConfigText(reply);
  if (config) {
    const std::vector<sway::SwayBackground> backgrounds = sway::SwayBackgrounds(*config);
    // Whatever configuration text a reply holds must read as at least one placement, the first for
    // the output "*", which stands for every output.
    Check(!backgrounds.empty() && backgrounds[0].output == "*", "a placement for every output");
  }
  return 0;
}
