#pragma once

#include <string>
#include <vector>

#include "base/result.h"

namespace dorvane::shell::linux_desktop {

// Starts `argv[0]`, found through PATH, with exactly these arguments (no shell) and lets it run on
// its own: the program does not wait for it, and it leaves no zombie. Fails when it is not found
// (kNotFound) or cannot be started (the system's reason).
Result<void> StartDetached(const std::vector<std::string>& argv);

// `address` as a URL, percent-encoded: an address with a scheme ("mailto:", "https:") keeps it, a
// bare host ("www.example.org") becomes a web address ("http://www.example.org"), as a browser's
// address bar reads it. Desktop openers would take a bare host for a file name.
std::string AddressUrl(const std::string& address);

// Opens `address` (as AddressUrl gives it) with the program the desktop chose for it: through the
// toolkit's opener while a window-system application runs (it honours portals and the desktop's
// defaults), else, as without a display or on the offscreen platform, by starting xdg-open. Fails
// as StartDetached does when neither could start an opener.
Result<void> OpenAddressOnDesktop(const std::string& address);

}  // namespace dorvane::shell::linux_desktop
