#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace dorvane::test {

// A shell that records what it is asked to do instead of touching the desktop, and puts itself in
// place of the system's shell for its lifetime.
class RecordingShell final : public shell::Shell {
 public:
  RecordingShell() { shell::SetShell(this); }
  ~RecordingShell() override { shell::SetShell(nullptr); }

  Result<void> SetDesktopWallpaper(const std::string& path) override {
    wallpapers.push_back(path);
    if (wallpaper_failure) return *wallpaper_failure;
    return {};
  }
  Result<std::vector<shell::Monitor>> Monitors() override { return monitors; }
  Result<void> SetWallpaperLayout(const shell::WallpaperLayout& layout) override {
    layouts.push_back(layout);
    if (wallpaper_failure) return *wallpaper_failure;
    return {};
  }
  Result<std::string> ShellFolder(const std::string& name) override {
    folder_requests.push_back(name);
    if (folder_failure) return *folder_failure;
    return startup_folder;
  }
  std::string AutoStartLinkName() override { return "Dorvane AUTO mode.lnk"; }
  Result<void> WriteAutoStartLink(const std::string& link_path, const std::string& target,
                                  const std::string& arguments,
                                  const std::string& working_dir) override;
  Result<void> OpenAddress(const std::string& address) override {
    addresses.push_back(address);
    if (address_failure) return *address_failure;
    return {};
  }

  std::vector<std::string> wallpapers;
  // The layouts asked for, and the monitors the shell reports.
  std::vector<shell::WallpaperLayout> layouts;
  std::vector<shell::Monitor> monitors;
  // When set, SetDesktopWallpaper, SetWallpaperLayout and OpenAddress fail so after recording their
  // calls.
  std::optional<Failure> wallpaper_failure;
  std::optional<Failure> address_failure;
  std::vector<std::string> folder_requests;
  std::vector<std::string> addresses;
  std::string startup_folder;
  // When set, ShellFolder fails so after recording its call.
  std::optional<Failure> folder_failure;
  // What the last WriteAutoStartLink was given; the link file itself holds "target|args|dir".
  struct Link {
    std::string path, target, arguments, working_dir;
  };
  std::vector<Link> links;
  // When set, WriteAutoStartLink fails so after recording its call.
  std::optional<Failure> link_failure;
};

}  // namespace dorvane::test
