#pragma once

#include <string>

namespace dorvane::platform {

// A key that orders texts as the user's locale does with letter case ignored: two texts compare by
// their keys' bytes (std::string's operator<), and texts the locale takes as equal get equal keys.
// Call once per text and compare the keys, which is far cheaper than comparing texts each time.
std::string CollationKey(const std::string& text);

}  // namespace dorvane::platform
