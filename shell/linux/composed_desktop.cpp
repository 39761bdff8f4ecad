/*
 * Composes Linux wallpapers with the shared composition code. It makes either one bitmap of the
 * box around all monitors, at one pixel per layout unit, or one bitmap per monitor at that
 * monitor's own pixel size. Both refuse an empty monitor list with a kUnavailable failure.
 */
#include "shell/linux/composed_desktop.h"

#include "platform/filesystem.h"
#include "shell/composed_wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

Failure Unknown() {
  return Failure{{}, "the desktop's monitors are not known", FailureKind::kUnavailable};
}

}  // namespace

Result<std::string> ComposeWholeDesktop(const WallpaperLayout& layout,
                                        const std::vector<Monitor>& monitors,
                                        const std::string& label) {
  if (monitors.empty()) return Unknown();
  const Rect box = DesktopBox(monitors);
  // The view maps the box onto a pixel grid of the same width and height.
  return WriteComposed(DesktopParts(monitors, layout),
                       picture::CanvasView{box, Size{box.width, box.height}}, label);
}

Result<std::vector<std::string>> ComposeEachMonitor(const WallpaperLayout& layout,
                                                    const std::vector<Monitor>& monitors,
                                                    const std::string& label) {
  if (monitors.empty()) return Unknown();
  std::vector<std::string> composed;
  for (const Monitor& monitor : monitors) {
    Result<std::string> path =
        WriteComposed(MonitorParts(monitor, monitors, layout),
                      picture::CanvasView{monitor.bounds, monitor.pixels}, label);
    // On any failure, the files already written for earlier monitors are deleted, so a partial set
    // is never returned.
    if (!path) {
      DiscardComposed(composed);
      return path.failure();
    }
    composed.push_back(std::move(*path));
  }
  return composed;
}

void DiscardComposed(const std::vector<std::string>& composed) {
  for (const std::string& path : composed) {
    IgnoreFailure(platform::DeleteFileAt(path), "the next composition removes what is left");
  }
}

}  // namespace dorvane::shell::linux_desktop
