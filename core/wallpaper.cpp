/*
 * Sets wallpapers through the current desktop shell. A single picture goes either to the desktop's
 * own wallpaper call (Fit::kDesktop) or into a one-entry layout with the given fit. Shell failures
 * become a Refusal whose text names the picture as the caller gave it.
 */
#include "core/wallpaper.h"

#include <optional>
#include <utility>

#include "core/current_shell.h"
#include "platform/filesystem.h"

namespace dorvane {

namespace {

std::optional<Refusal> RefusalOf(const Result<void>& set, const std::string& named) {
  if (set) return std::nullopt;
  // The flag is true only for kInvalidData and kNotFound failures.
  return Refusal{RefusalText(named, set.failure()),
                 set.failure().kind == FailureKind::kInvalidData ||
                     set.failure().kind == FailureKind::kNotFound};
}

}  // namespace

std::string RefusalText(const std::string& shown, const Failure& failure) {
  std::string reason = failure.reason.empty() ? failure.Describe() : failure.reason;
  // Used when both the failure's reason and its Describe() are empty.
  if (reason.empty()) reason = "the desktop did not take it";
  return kRefusalStart + shown + ": " + reason;
}

std::string SetWallpaper(const std::string& file_name) {
  return SetWallpaper(file_name, Fit::kDesktop);
}

std::string SetWallpaper(const std::string& file_name, Fit fit) {
  // Only a regular file can be a picture: a pipe or a device would be handed on as one.
  const std::optional<std::string> checked = platform::RegularFileName(file_name);
  // Both a missing path and one that is not a regular file give this text.
  if (!checked) return "Can't find : " + file_name;
  if (std::optional<Refusal> refused = ShowPicture(*checked, fit, file_name)) {
    return std::move(refused->text);
  }
  return std::string();
}

std::optional<std::string> ShowableName(const std::string& path) {
  // A path that cannot be read gives nothing before the regular-file check is made.
  if (!platform::FileReadable(path)) return std::nullopt;
  return platform::RegularFileName(path);
}

std::optional<Refusal> ShowPicture(const std::string& checked, Fit fit, const std::string& named) {
  if (fit == Fit::kDesktop) return RefusalOf(CurrentShell().SetDesktopWallpaper(checked), named);
  return ShowLayout({fit, {{"", checked}}}, named);
}

std::optional<Refusal> ShowLayout(const shell::WallpaperLayout& layout, const std::string& named) {
  return RefusalOf(CurrentShell().SetWallpaperLayout(layout), named);
}

}  // namespace dorvane
