#pragma once

#include <string>

#include "base/result.h"

namespace dorvane::platform {

// The folder of the program's own files that can be made again (the composed wallpapers), ending
// in the separator, created when missing (on Linux private to the user): Linux
// $XDG_CACHE_HOME/dorvane/ (HOME/.cache/dorvane/ when that is unset or not absolute); Windows
// %LOCALAPPDATA%\Dorvane\. Fails when the system names no such place or it cannot be made.
Result<std::string> CacheFolder();

}  // namespace dorvane::platform
