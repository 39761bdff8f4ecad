#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "picture/compose.h"
#include "shell/shell.h"

// The program's own composition of a layout, for the desktops that have no per-monitor or
// placement mechanism of their own: which picture each monitor's part of a canvas shows, and the
// composed files in the user's cache folder.
namespace dorvane::shell {

// The box around all monitors, in layout units.
Rect DesktopBox(const std::vector<Monitor>& monitors);

// The parts of one picture over the whole desktop (the canvas of DesktopBox): each monitor's
// picture placed on it; with kSpan, the one picture over the whole box.
std::vector<picture::CanvasPart> DesktopParts(const std::vector<Monitor>& monitors,
                                              const WallpaperLayout& layout);

// The parts of one monitor's own picture: its picture placed on it; with kSpan, its share of the
// picture over the box around all monitors.
std::vector<picture::CanvasPart> MonitorParts(const Monitor& monitor,
                                              const std::vector<Monitor>& monitors,
                                              const WallpaperLayout& layout);

// Composes `parts` for `view` into a new bitmap file in the user's cache folder, named after
// `label` and never the name of an earlier one (desktops keep what they read by its path), and
// returns its full path.
Result<std::string> WriteComposed(const std::vector<picture::CanvasPart>& parts,
                                  const picture::CanvasView& view, const std::string& label);

// Removes the files WriteComposed made, except those in `in_use`: called once the desktop shows
// the new ones.
void RemoveComposedExcept(const std::vector<std::string>& in_use);

}  // namespace dorvane::shell
