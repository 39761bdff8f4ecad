#pragma once

#include <string>
#include <vector>

namespace dorvane::platform::linux_desktop {

// Starts `argv[0]`, found through PATH, with exactly these arguments (no shell) and lets it run on
// its own: the program does not wait for it, and it leaves no zombie. False when it is not found
// or cannot be started.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace dorvane::platform::linux_desktop
