#include "shell/system_shell.h"

#include <gio/gio.h>
#include <unistd.h>

#include <memory>

#include "platform/filesystem.h"
#include "shell/linux/address_opener.h"
#include "shell/linux/desktop_detect.h"
#include "shell/linux/desktop_entry.h"
#include "shell/linux/glib_owners.h"
#include "shell/linux/wallpaper.h"

namespace dorvane::shell {
namespace {

using linux_desktop::AutoStartEntryText;
using linux_desktop::CurrentAutostartFolder;
using linux_desktop::Mechanism;

constexpr const char kAutoStartName[] = "Dorvane AUTO mode";

// The desktop reads the picture from its own working directory, so it gets an absolute path; the
// path the program holds stays as it is.
std::string AbsolutePath(const std::string& path) {
  const linux_desktop::GTextOwner absolute(g_canonicalize_filename(path.c_str(), nullptr));
  return absolute.Valid() ? std::string(absolute.Get()) : path;
}

Result<void> SetWith(Mechanism mechanism, const std::string& absolute_path) {
  switch (mechanism) {
    case Mechanism::kGnomeSettings:
    case Mechanism::kCinnamonSettings:
    case Mechanism::kMateSettings:
      return linux_desktop::SetWallpaperGSettings(mechanism, absolute_path);
    case Mechanism::kXfconf:
      return linux_desktop::SetWallpaperXfce(absolute_path);
    case Mechanism::kPlasmaScript:
      return linux_desktop::SetWallpaperPlasma(absolute_path);
    case Mechanism::kPcmanfmQt:
      return linux_desktop::SetWallpaperPcmanfmQt(absolute_path);
    case Mechanism::kSwayIpc:
      return linux_desktop::SetWallpaperSway(absolute_path);
    case Mechanism::kX11Root:
      return linux_desktop::SetWallpaperX11Root({Fit::kDesktop, {{"", absolute_path}}});
  }
  return Failure{};
}

class LinuxShell final : public Shell {
 public:
  Result<void> SetDesktopWallpaper(const std::string& path) override {
    const std::string absolute = AbsolutePath(path);
    // The desktop's own mechanism first (its windows hide the root window), then the fallbacks.
    Failure refused{"set the wallpaper " + absolute, std::string(), FailureKind::kUnavailable};
    bool first = true;
    for (const Mechanism mechanism :
         linux_desktop::WallpaperMechanisms(&linux_desktop::ProcessEnv)) {
      const Result<void> set = SetWith(mechanism, absolute);
      if (set) return {};
      if (first) {
        refused.kind = set.failure().kind;
        refused.code = set.failure().code;
      }
      refused.reason += (first ? "" : "; ") + std::string(linux_desktop::MechanismName(mechanism)) +
                        ": " + set.failure().reason;
      first = false;
    }
    if (first) refused.reason = "no known desktop, and no X11 root window to draw on";
    return refused;
  }

  Result<std::vector<Monitor>> Monitors() override { return std::vector<Monitor>(); }

  Result<void> SetWallpaperLayout(const WallpaperLayout& layout) override {
    if (layout.pictures.size() == 1 && layout.pictures[0].monitor.empty()) {
      return SetDesktopWallpaper(layout.pictures[0].path);
    }
    return Failure{"set the wallpaper", "not built yet", FailureKind::kUnsupported};
  }

  Result<std::string> ShellFolder(const std::string& name) override {
    return name == "Startup" ? CurrentAutostartFolder() : std::string();
  }

  std::string AutoStartLinkName() override { return std::string(kAutoStartName) + ".desktop"; }

  Result<void> WriteAutoStartLink(const std::string& link_path, const std::string& target,
                                  const std::string& arguments,
                                  const std::string& working_dir) override {
    // A desktop starts what the entry says without a word, so an entry that cannot say it, or
    // cannot be saved, is reported.
    Result<std::string> text = AutoStartEntryText(kAutoStartName, target, arguments, working_dir);
    if (!text) return Failure{"write " + link_path, text.failure().reason, text.failure().kind};
    const std::size_t slash = link_path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
      IgnoreFailure(platform::CreateDirectories(link_path.substr(0, slash)),
                    "a folder that cannot be made shows as the entry that cannot be saved");
    }
    return platform::ReplaceFileAtomically(link_path, *text);
  }

  Result<void> OpenAddress(const std::string& address) override {
    Result<void> opened = linux_desktop::OpenAddressOnDesktop(address);
    if (opened) return opened;
    Failure failure = opened.failure();
    failure.context = "start xdg-open for " + linux_desktop::AddressUrl(address);
    return failure;
  }
};

}  // namespace

Shell& SystemShell() {
  static LinuxShell shell;
  return shell;
}

}  // namespace dorvane::shell

namespace dorvane::shell {
// Nothing to prepare on Linux.
bool ShellSession::EnterThread() {
  return false;
}
void ShellSession::LeaveThread() {}
}  // namespace dorvane::shell
