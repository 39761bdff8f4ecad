/*
 * Builds and reads the plain-text messages exchanged with hyprpaper. HyprpaperWallpaperArgument
 * forms the argument that HyprpaperCommand joins to a verb and checks. HyprpaperSucceeded and
 * HyprpaperActivePictures interpret the replies. The functions share no state.
 */
#include "shell/linux/hyprpaper_text.h"

#include <algorithm>

namespace dorvane::shell::linux_desktop {

Result<std::string> HyprpaperCommand(std::string_view verb, std::string_view argument) {
  std::string command(verb);
  command += ' ';
  command += argument;
  // The explicit length of 3 puts the NUL into the set, which a plain literal would end at.
  if (command.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
    return Failure{{}, "hyprpaper's commands cannot hold a line break", FailureKind::kInvalidData};
  }
  // The limit covers the verb and the space as well: "preload " takes 8 bytes, which leaves 1015
  // for the path.
  if (command.size() > kHyprpaperLongestCommand) {
    return Failure{{}, "the path is too long for hyprpaper's commands", FailureKind::kInvalidData};
  }
  return command;
}

bool HyprpaperHasMode(Fit fit) {
  return fit == Fit::kDesktop || fit == Fit::kFill || fit == Fit::kFit || fit == Fit::kTile;
}

Result<std::string> HyprpaperWallpaperArgument(std::string_view monitor, std::string_view path,
                                               Fit fit) {
  // An empty monitor gives ",PATH", which names every monitor.
  if (monitor.find(',') != std::string_view::npos) {
    return Failure{
        {}, "hyprpaper cannot name the monitor " + std::string(monitor), FailureKind::kInvalidData};
  }
  if (!HyprpaperHasMode(fit)) {
    return Failure{{}, "hyprpaper has no such placement", FailureKind::kUnsupported};
  }
  std::string argument(monitor);
  argument += ',';
  // kFill and kDesktop get no prefix, which means hyprpaper's cover mode.
  if (fit == Fit::kFit) argument += "contain:";
  if (fit == Fit::kTile) argument += "tile:";
  argument += path;
  return argument;
}

Result<void> HyprpaperSucceeded(std::string_view reply) {
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == ' ')) reply.remove_suffix(1);
  if (reply == "ok") return {};
  if (reply.empty()) return Failure{{}, "hyprpaper gave no answer", FailureKind::kUnavailable};
  // Its sentences are short; anything longer is cut for the report.
  std::string said(reply.substr(0, 300));
  // Newlines are replaced so that the report stays on one line.
  std::replace(said.begin(), said.end(), '\n', ' ');
  return Failure{{}, "hyprpaper: " + said, FailureKind::kOther};
}

std::vector<std::string> HyprpaperActivePictures(std::string_view reply) {
  std::vector<std::string> pictures;
  std::size_t at = 0;
  while (at < reply.size()) {
    std::size_t end = reply.find('\n', at);
    if (end == std::string_view::npos) end = reply.size();
    const std::string_view line = reply.substr(at, end - at);
    at = end + 1;
    // Lines without " = " are skipped, blank ones included.
    const std::size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) continue;
    std::string_view path = line.substr(equals + 3);
    // A mode prefix belongs to the placement, not the picture's name.
    for (std::string_view prefix : {"contain:", "tile:"}) {
      if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    }
    if (path.empty()) continue;
    // The linear search keeps the order of first appearance, so a picture shown on two monitors is
    // listed once.
    if (std::find(pictures.begin(), pictures.end(), path) == pictures.end()) {
      pictures.emplace_back(path);
    }
  }
  return pictures;
}

}  // namespace dorvane::shell::linux_desktop
