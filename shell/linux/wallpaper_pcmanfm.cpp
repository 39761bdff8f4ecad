#include <string>
#include <vector>

#include "shell/composed_wallpaper.h"
#include "shell/linux/composed_desktop.h"
#include "shell/linux/detached_process.h"
#include "shell/linux/layout_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Without a desktop to hand the picture to, pcmanfm stays and waits; one that answers takes it
// within a second.
constexpr int kLimitSeconds = 15;

// pcmanfm's --wallpaper-mode; nullptr for kDesktop (the user's) and kSpan (composed).
const char* PcmanfmMode(Fit fit) {
  switch (fit) {
    case Fit::kFill:
      return "crop";
    case Fit::kFit:
      return "fit";
    case Fit::kStretch:
      return "stretch";
    case Fit::kCenter:
      return "center";
    case Fit::kTile:
      return "tile";
    case Fit::kDesktop:
    case Fit::kSpan:
      break;
  }
  return nullptr;
}

Result<void> Show(const std::string& path, const char* mode) {
  // pcmanfm saves the path as one line of its desktop configuration.
  if (path.find('\n') != std::string::npos || path.find('\r') != std::string::npos) {
    return Failure{{},
                   "pcmanfm's configuration cannot hold a path with a line break",
                   FailureKind::kInvalidData};
  }
  std::vector<std::string> argv{"pcmanfm", "--set-wallpaper=" + path};
  if (mode != nullptr) argv.push_back(std::string("--wallpaper-mode=") + mode);
  Result<void> shown = RunHelper(argv, kLimitSeconds);
  if (!shown && shown.failure().kind == FailureKind::kUnavailable) {
    return Failure{{},
                   "no pcmanfm desktop took the picture (" + shown.failure().reason + ")",
                   FailureKind::kUnavailable};
  }
  return shown;
}

}  // namespace

Result<void> SetWallpaperPcmanfm(const WallpaperLayout& layout,
                                 const std::vector<Monitor>& monitors) {
  const std::string* for_all = PictureOf(layout, "");
  if (!NeedsWholeDesktopPicture(layout) && for_all != nullptr) {
    return Show(*for_all, PcmanfmMode(layout.fit));
  }
  // One picture over all monitors, made at the desktop's size: "screen" shows it 1:1.
  const Result<std::string> whole = ComposeWholeDesktop(layout, monitors, "pcmanfm");
  if (!whole) return whole.failure();
  if (Result<void> shown = Show(*whole, "screen"); !shown) {
    DiscardComposed({*whole});
    return shown;
  }
  RemoveComposedExcept({*whole});
  return {};
}

}  // namespace dorvane::shell::linux_desktop
