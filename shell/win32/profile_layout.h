#pragma once

// Windows only: a layout through the user's profile, which shows one picture over all monitors.
#include <vector>

#include "shell/shell.h"

namespace dorvane::shell::win32 {

// One picture for all with a fit the profile has: that picture with the fit's placement values.
// Otherwise (a picture per monitor, or span where the profile has no span placement) one
// composed picture of the whole virtual screen, tiled: the files before it are removed once it is
// shown, the new one when it is not. One monitor only takes its picture directly with the fit.
Result<void> ShowThroughProfile(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors);

}  // namespace dorvane::shell::win32
