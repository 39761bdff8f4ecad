#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "shell/shell.h"

// The program's own composition for the desktops that take one picture where the layout has
// several, or that cannot span one themselves.
namespace dorvane::shell::linux_desktop {

// The layout as one picture of the box around all monitors, a layout unit a pixel (as on X11),
// in a new file of the cache folder named after `label`. Fails when the monitors are not known.
Result<std::string> ComposeWholeDesktop(const WallpaperLayout& layout,
                                        const std::vector<Monitor>& monitors,
                                        const std::string& label);

// The layout as one picture per monitor, made at the monitor's pixels, in the monitors' order.
Result<std::vector<std::string>> ComposeEachMonitor(const WallpaperLayout& layout,
                                                    const std::vector<Monitor>& monitors,
                                                    const std::string& label);

// Removes `composed`: made for a desktop that did not take it.
void DiscardComposed(const std::vector<std::string>& composed);

}  // namespace dorvane::shell::linux_desktop
