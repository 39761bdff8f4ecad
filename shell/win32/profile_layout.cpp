/*
 * Shows a wallpaper layout through the profile's single wallpaper setting. ShowThroughProfile
 * picks one of three routes: the one picture shown directly, a single monitor's own picture, or,
 * for several monitors, ShowComposed's one composed image of the whole virtual screen, shown
 * tiled.
 */
#include "shell/win32/profile_layout.h"

#include <string>

#include "shell/composed_wallpaper.h"
#include "shell/tiled_canvas.h"
#include "shell/win32/profile_wallpaper.h"

namespace dorvane::shell::win32 {
namespace {

// The picture a single monitor shows: its own, or the one for all.
const WallpaperLayout::Placed* PictureFor(const WallpaperLayout& layout, const Monitor& monitor) {
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    // The first match wins, so an all-monitor entry listed before a monitor's own picture is the
    // one it shows.
    if (placed.monitor.empty() || placed.monitor == monitor.name) return &placed;
  }
  return nullptr;
}

Result<void> ShowComposed(const WallpaperLayout& layout, const std::vector<Monitor>& monitors) {
  const Rect box = DesktopBox(monitors);
  // Windows tiles from the primary monitor's top left corner, the virtual screen's 0, 0; its
  // layout units are physical pixels, so the canvas has a pixel per unit.
  const std::vector<picture::CanvasPart> parts =
      TiledCanvasParts(DesktopParts(monitors, layout), box, 0, 0);
  const picture::CanvasView view{Rect{0, 0, box.width, box.height}, Size{box.width, box.height}};
  const Result<std::string> composed = WriteComposed(parts, view, "desktop");
  if (!composed) return composed.failure();
  const Result<void> shown = ShowProfileWallpaper(*composed, Fit::kTile);
  // Keeps only the composed file now on show: the new one when it took, else whatever the profile
  // still records.
  RemoveComposedExcept({shown ? *composed : ProfileWallpaper()});
  return shown;
}

}  // namespace

Result<void> ShowThroughProfile(const WallpaperLayout& layout,
                                const std::vector<Monitor>& monitors) {
  if (layout.pictures.empty()) {
    return Failure{"set the wallpaper", "the layout holds no picture", FailureKind::kInvalidData};
  }
  const bool one_for_all = layout.pictures.size() == 1 && layout.pictures[0].monitor.empty();
  // Span without a profile span placement falls through to composing on two or more monitors, and
  // is shown as fill on one monitor or none. For example, one picture, kSpan, no profile span and
  // one monitor gives kFill.
  if (one_for_all && (layout.fit != Fit::kSpan || ProfileCanSpan() || monitors.size() <= 1)) {
    const Fit fit = layout.fit == Fit::kSpan && !ProfileCanSpan() ? Fit::kFill : layout.fit;
    return ShowProfileWallpaper(layout.pictures[0].path, fit);
  }
  if (monitors.empty()) {
    return Failure{"set the wallpaper", "the system lists no monitor", FailureKind::kUnavailable};
  }
  if (monitors.size() == 1) {
    const WallpaperLayout::Placed* placed = PictureFor(layout, monitors[0]);
    if (placed == nullptr) {
      return Failure{"set the wallpaper of " + monitors[0].name,
                     "the layout holds no picture for it", FailureKind::kNotFound};
    }
    return ShowProfileWallpaper(placed->path, layout.fit == Fit::kSpan ? Fit::kFill : layout.fit);
  }
  return ShowComposed(layout, monitors);
}

}  // namespace dorvane::shell::win32
