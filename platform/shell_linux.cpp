#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/filesystem.h"
#include "platform/linux/address_opener.h"
#include "platform/linux/desktop_detect.h"
#include "platform/linux/desktop_entry.h"
#include "platform/linux/wallpaper.h"
#include "platform/shell.h"

namespace dorvane::platform {
namespace {

using linux_desktop::AutoStartEntryText;
using linux_desktop::CurrentAutostartFolder;
using linux_desktop::CurrentDesktop;
using linux_desktop::Desktop;
using linux_desktop::SetWallpaperGSettings;
using linux_desktop::SetWallpaperPlasma;
using linux_desktop::SetWallpaperX11Root;
using linux_desktop::SetWallpaperXfce;
using linux_desktop::StartDetached;

constexpr const char kAutoStartName[] = "Dorvane AUTO mode";

// The desktop reads the picture from its own working directory, so it gets an absolute path; the
// path the program holds stays as it is.
std::string AbsolutePath(const std::string& path) {
  std::unique_ptr<gchar, decltype(&g_free)> absolute(g_canonicalize_filename(path.c_str(), nullptr),
                                                     &g_free);
  return absolute ? std::string(absolute.get()) : path;
}

// Creates `dir` and its missing parents, private to the user as the base directory rules ask.
void MakeDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    ::mkdir(dir.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) break;
  }
}

// The running desktop's own mechanism; false when it has none or it did not take the picture.
bool SetWithDesktopMechanism(Desktop desktop, const std::string& absolute_path) {
  switch (desktop) {
    case Desktop::kGnome:
    case Desktop::kCinnamon:
    case Desktop::kMate:
      return SetWallpaperGSettings(desktop, absolute_path);
    case Desktop::kXfce:
      return SetWallpaperXfce(absolute_path);
    case Desktop::kKde:
      return SetWallpaperPlasma(absolute_path);
    case Desktop::kUnknown:
      break;
  }
  return false;
}

class LinuxShell final : public Shell {
 public:
  void SetDesktopWallpaper(const std::string& path) override {
    const std::string absolute = AbsolutePath(path);
    // A desktop's own windows hide the root window: its mechanism comes first.
    if (SetWithDesktopMechanism(CurrentDesktop(), absolute)) return;
    std::string reason;
    if (SetWallpaperX11Root(absolute, reason)) return;
    std::fprintf(stderr, "dorvane: could not set the wallpaper %s: %s\n", absolute.c_str(),
                 reason.c_str());
  }

  std::string ShellFolder(const std::string& name) override {
    return name == "Startup" ? CurrentAutostartFolder() : std::string();
  }

  std::string AutoStartLinkName() override { return std::string(kAutoStartName) + ".desktop"; }

  void WriteAutoStartLink(const std::string& link_path, const std::string& target,
                          const std::string& arguments, const std::string& working_dir) override {
    const std::optional<std::string> text =
        AutoStartEntryText(kAutoStartName, target, arguments, working_dir);
    if (!text) {
      std::fprintf(stderr, "dorvane: the program path cannot be written into %s\n",
                   link_path.c_str());
      return;
    }
    const std::size_t slash = link_path.rfind('/');
    if (slash != std::string::npos && slash > 0) MakeDirectories(link_path.substr(0, slash));
    if (!ReplaceFileAtomically(link_path, *text)) {
      std::fprintf(stderr, "dorvane: could not write %s\n", link_path.c_str());
    }
  }

  void OpenAddress(const std::string& address) override {
    if (!StartDetached({"xdg-open", address})) {
      std::fprintf(stderr, "dorvane: could not start xdg-open for %s\n", address.c_str());
    }
  }
};

}  // namespace

Shell& SystemShell() {
  static LinuxShell shell;
  return shell;
}

}  // namespace dorvane::platform

namespace dorvane::platform {
// Nothing to prepare on Linux.
ShellSession::ShellSession() = default;
ShellSession::~ShellSession() = default;
}  // namespace dorvane::platform
