#include "core/wallpaper.h"

#include <cstdio>
#include <optional>

#include "core/current_shell.h"
#include "platform/filesystem.h"

namespace dorvane {

namespace {

// Nobody may be there to read a box: why the desktop refused goes to standard error, the journal
// of an unattended run.
void ReportRefusal(const Result<void>& set) {
  if (!set) std::fprintf(stderr, "dorvane: could not %s\n", set.failure().Describe().c_str());
}

}  // namespace

std::string SetWallpaper(const std::string& file_name) {
  return SetWallpaper(file_name, Fit::kDesktop);
}

std::string SetWallpaper(const std::string& file_name, Fit fit) {
  // Only a regular file can be a picture: a pipe or a device would be handed on as one.
  const std::optional<std::string> checked = platform::RegularFileName(file_name);
  if (!checked) return "Can't find : " + file_name;
  ShowPicture(*checked, fit);
  return std::string();
}

std::optional<std::string> ShowableName(const std::string& path) {
  if (!platform::FileReadable(path)) return std::nullopt;
  return platform::RegularFileName(path);
}

void ShowPicture(const std::string& checked, Fit fit) {
  if (fit == Fit::kDesktop) {
    ReportRefusal(CurrentShell().SetDesktopWallpaper(checked));
  } else {
    ShowLayout({fit, {{"", checked}}});
  }
}

void ShowLayout(const shell::WallpaperLayout& layout) {
  ReportRefusal(CurrentShell().SetWallpaperLayout(layout));
}

}  // namespace dorvane
