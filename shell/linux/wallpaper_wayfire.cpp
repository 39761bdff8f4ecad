#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "platform/linux/xdg_dirs.h"
#include "platform/posix/posix_util.h"
#include "shell/linux/ini_section_text.h"
#include "shell/linux/layout_text.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell::linux_desktop {
namespace {

// wf-shell's fill_mode; "" for kDesktop (the user's stays) and the placements it has not.
std::string FillMode(Fit fit) {
  switch (fit) {
    case Fit::kFill:
      return "fill_and_crop";
    case Fit::kFit:
      return "preserve_aspect";
    case Fit::kStretch:
      return "stretch";
    default:
      return std::string();
  }
}

// wf-config reads a value up to the line's end, drops the blanks around it, ends it at a "#"
// and joins a line ending in "\" with the next: a path that any of these would change is refused.
Result<void> ConfigCanHold(const std::string& path) {
  const bool breaks = path.find_first_of(std::string("\n\r\0#", 4)) != std::string::npos;
  const bool blank_ends = !path.empty() && (path.front() == ' ' || path.front() == '\t' ||
                                            path.back() == ' ' || path.back() == '\t');
  if (breaks || blank_ends || path.empty() || path.back() == '\\') {
    return Failure{
        {}, "wf-shell's configuration cannot hold this path as it is", FailureKind::kInvalidData};
  }
  return {};
}

Result<std::string> ConfigFile() {
  const std::string config = platform::xdg::ConfigHome();
  if (config.empty()) {
    return Failure{{}, "neither XDG_CONFIG_HOME nor HOME is set", FailureKind::kNotFound};
  }
  return config + "/wf-shell.ini";
}

// wf-background watches the file itself for a write that closes it, which a file renamed over
// it would not give: the file is written in place.
Result<void> WriteInPlace(const std::string& path, const std::string& text) {
  const platform::posix::UniqueFd fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.Get() < 0 || !platform::posix::WriteAll(fd.Get(), text)) {
    const Failure failure = platform::posix::PosixError("write " + path, errno);
    return Failure{{}, failure.Describe(), failure.kind, failure.code};
  }
  return {};
}

}  // namespace

Result<void> SetWallpaperWayfireShell(const WallpaperLayout& layout, const std::vector<Monitor>&) {
  const std::string* picture = PictureOf(layout, "");
  const bool placeable = layout.fit == Fit::kDesktop || !FillMode(layout.fit).empty();
  if (picture == nullptr || NeedsWholeDesktopPicture(layout) || !placeable) {
    return Failure{{},
                   "wf-background shows one picture on every output, filled, fitted or "
                   "stretched",
                   FailureKind::kUnsupported};
  }
  if (Result<void> holds = ConfigCanHold(*picture); !holds) return holds;
  const Result<std::string> file = ConfigFile();
  if (!file) return file.failure();
  std::string text;
  if (Result<std::string> read = platform::ReadWholeFile(*file); read) {
    text = std::move(*read);
  } else if (read.failure().kind != FailureKind::kNotFound) {
    return Failure{{}, read.failure().Describe(), read.failure().kind, read.failure().code};
  }
  std::vector<std::pair<std::string, std::string>> values{{"image", *picture}};
  if (const std::string mode = FillMode(layout.fit); !mode.empty()) {
    values.emplace_back("fill_mode", mode);
  }
  const std::string folder = file->substr(0, file->rfind('/'));
  IgnoreFailure(platform::CreateDirectories(folder), "a missing folder fails the write below");
  return WriteInPlace(*file, IniWithValues(text, "background", values));
}

}  // namespace dorvane::shell::linux_desktop
