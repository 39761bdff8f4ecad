#include "shell/system_shell.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "shell/linux/address_opener.h"
#include "shell/linux/desktop_detect.h"
#include "shell/linux/desktop_entry.h"
#include "shell/linux/wallpaper.h"
#include "shell/linux/x11_monitors.h"

namespace dorvane::shell {
namespace {

using linux_desktop::AutoStartEntryText;
using linux_desktop::CurrentAutostartFolder;
using linux_desktop::Mechanism;

constexpr const char kAutoStartName[] = "Dorvane AUTO mode";

// The desktop reads the picture from its own working directory, so it gets an absolute path, its
// "." and ".." resolved by their names (links stay as they are); the path the program holds stays
// as it is.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// Whether `layout` is one picture for every monitor in the desktop's own placement.
bool Plain(const WallpaperLayout& layout) {
  return layout.fit == Fit::kDesktop && layout.pictures.size() == 1 &&
         layout.pictures[0].monitor.empty();
}

// Whether `mechanism` needs the monitors to show `layout`. sway and the root window ask for their
// outputs themselves; a plain picture is the desktop's to place, except on XFCE, which names the
// properties of a fresh desktop after its monitors.
bool NeedsMonitors(Mechanism mechanism, const WallpaperLayout& layout) {
  switch (mechanism) {
    case Mechanism::kSwayIpc:
    case Mechanism::kX11Root:
      return false;
    case Mechanism::kXfconf:
      return true;
    default:
      return !Plain(layout);
  }
}

// The one picture for all monitors of a layout with fit `fit` (or kDesktop), for the mechanisms
// that know no other; nullptr for any other layout.
const std::string* OnlyPicture(const WallpaperLayout& layout, Fit fit) {
  const bool one = layout.pictures.size() == 1 && layout.pictures[0].monitor.empty() &&
                   (layout.fit == Fit::kDesktop || layout.fit == fit);
  return one ? &layout.pictures[0].path : nullptr;
}

// Shows `layout`, its paths absolute, through `mechanism`.
Result<void> SetWith(Mechanism mechanism, const WallpaperLayout& layout,
                     const std::vector<Monitor>& monitors) {
  switch (mechanism) {
    case Mechanism::kGnomeSettings:
    case Mechanism::kCinnamonSettings:
    case Mechanism::kMateSettings:
      return linux_desktop::SetWallpaperGSettings(mechanism, layout, monitors);
    case Mechanism::kXfconf:
      return linux_desktop::SetWallpaperXfce(layout, monitors);
    case Mechanism::kPlasmaScript:
      return linux_desktop::SetWallpaperPlasma(layout, monitors);
    case Mechanism::kPcmanfmQt:
      return linux_desktop::SetWallpaperPcmanfmQt(layout, monitors);
    case Mechanism::kSwayIpc:
      // sway knows its outputs itself; a plain picture keeps each output's configured mode.
      if (const std::string* path = OnlyPicture(layout, Fit::kDesktop)) {
        return linux_desktop::SetWallpaperSway(*path);
      }
      return linux_desktop::SetWallpaperLayoutSway(layout);
    case Mechanism::kX11Root:
      return linux_desktop::SetWallpaperX11Root(layout);
  }
  return Failure{};
}

// Whether the session's own mechanism is sway's socket.
bool OnSway() {
  const std::vector<Mechanism> mechanisms =
      linux_desktop::WallpaperMechanisms(&linux_desktop::ProcessEnv);
  return !mechanisms.empty() && mechanisms.front() == Mechanism::kSwayIpc;
}

// The layout's pictures as the failure names them: the one path, or each monitor's.
std::string LayoutText(const WallpaperLayout& layout) {
  std::string text;
  for (const WallpaperLayout::Placed& placed : layout.pictures) {
    if (!text.empty()) text += ", ";
    text += placed.monitor.empty() ? placed.path : placed.monitor + "=" + placed.path;
  }
  return text;
}

class LinuxShell final : public Shell {
 public:
  Result<void> SetDesktopWallpaper(const std::string& path) override {
    return SetWallpaperLayout(WallpaperLayout{Fit::kDesktop, {{std::string(), path}}});
  }

  Result<std::vector<Monitor>> Monitors() override {
    // sway names its outputs and measures them itself; Xwayland inside it would not.
    if (OnSway()) {
      Result<std::vector<Monitor>> outputs = linux_desktop::SwayMonitors();
      if (outputs) return outputs;
      const Failure& failure = outputs.failure();
      return Failure{"list the monitors", "sway: " + failure.reason, failure.kind, failure.code};
    }
    // An X11 session, or Xwayland's view of a Wayland one: RandR's monitors.
    if (!linux_desktop::ProcessEnv("DISPLAY").empty()) return linux_desktop::XRandrMonitors();
    return std::vector<Monitor>();
  }

  Result<void> SetWallpaperLayout(const WallpaperLayout& layout) override {
    WallpaperLayout absolute = layout;
    for (WallpaperLayout::Placed& placed : absolute.pictures)
      placed.path = AbsolutePath(placed.path);
    Failure refused{"set the wallpaper " + LayoutText(absolute), std::string(),
                    FailureKind::kUnavailable};
    if (absolute.pictures.empty()) {
      refused.reason = "the layout has no picture";
      refused.kind = FailureKind::kInvalidData;
      return refused;
    }
    // Asked for once, and only by a mechanism that needs them: each asking is a RandR query or a
    // round trip to sway.
    std::optional<std::vector<Monitor>> monitors;
    const std::vector<Monitor> none;
    // The desktop's own mechanism first (its windows hide the root window), then the fallbacks.
    bool first = true;
    for (const Mechanism mechanism :
         linux_desktop::WallpaperMechanisms(&linux_desktop::ProcessEnv)) {
      if (!monitors && NeedsMonitors(mechanism, absolute)) {
        monitors = Monitors().value_or(std::vector<Monitor>());
      }
      const Result<void> set = SetWith(mechanism, absolute, monitors ? *monitors : none);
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
