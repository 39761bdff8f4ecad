#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/placement.h"
#include "base/result.h"

// The desktop shell: the wallpaper, the start-up folder and its shortcut, and opening addresses.
// One implementation per system (win32/, linux/, built as the library dorvane_shell apart from this
// seam); the program installs it with a ShellSession, tests put a recording shell in its place with
// SetShell.
namespace dorvane::shell {

// A monitor as the desktop knows it.
struct Monitor {
  // The name the system gives it: the RandR output or monitor ("HDMI-1"), the Wayland output
  // ("HEADLESS-2"), the Windows display device (\\.\DISPLAY1).
  std::string name;
  // Its place in the desktop's layout, in the layout's units: physical pixels on X11 and Windows,
  // logical pixels on a Wayland output with a scale.
  Rect bounds;
  // Its physical pixels: what a picture made for it must measure to be shown without scaling.
  Size pixels;
  bool operator==(const Monitor&) const = default;
};

// What the monitors show.
struct WallpaperLayout {
  struct Placed {
    std::string monitor;  // a Monitor::name, or "" for every monitor
    std::string path;     // the picture's file, handed on unchanged
    bool operator==(const Placed&) const = default;
  };
  Fit fit = Fit::kDesktop;
  // Either one picture with the monitor "" (every monitor shows it; with kSpan, its part of it),
  // or one picture per monitor by name. Where the desktop shows every monitor from one composed
  // picture, a monitor not named shows black.
  std::vector<Placed> pictures;
  bool operator==(const WallpaperLayout&) const = default;
};

class Shell {
 public:
  virtual ~Shell() = default;

  // Makes `path` the current user's desktop wallpaper, records it in the user's profile and
  // announces the change. `path` is handed on unchanged. On Linux it fails when no mechanism took
  // the picture: the context names the absolute path ("set the wallpaper /a/b.jpg"), the reason
  // gives each mechanism's refusal, the kind and code are those of the desktop's own mechanism
  // (kUnavailable when there was none). Windows does not check the system's answer and succeeds.
  virtual Result<void> SetDesktopWallpaper(const std::string& path) = 0;

  // The monitors of the desktop, ordered left to right, then top to bottom; empty when the
  // desktop does not say (one picture for all is then all it can show).
  virtual Result<std::vector<Monitor>> Monitors() = 0;

  // Shows the layout's pictures with its fit, through the desktop's own per-monitor and placement
  // mechanism where it has one, composed by the program where it has none; a composed picture is
  // written to a new file in the user's cache folder, the one before it removed once the new one
  // is shown. A layout of one picture for all with kDesktop is SetDesktopWallpaper. Fails when the
  // desktop did not take it, as SetDesktopWallpaper does on Linux, on Windows too.
  virtual Result<void> SetWallpaperLayout(const WallpaperLayout& layout) = 0;

  // The folder registered for the shell folder `name` ("Startup"), or "" when it is not known.
  // Fails (kInvalidData) when the registration exists but cannot be read as text.
  virtual Result<std::string> ShellFolder(const std::string& name) = 0;

  // The file name of the start-up shortcut in the "Startup" folder.
  virtual std::string AutoStartLinkName() = 0;

  // Writes the start-up shortcut at `link_path`: it starts `target` with `arguments` in
  // `working_dir`. Fails when the system cannot make a shortcut at all: kUnavailable when the
  // shortcut object cannot be made (the reason is the system's), kUnsupported when it lacks an
  // interface. A failed save is not reported on Windows; on Linux it fails too (kOther, or the kind
  // of the system's refusal), as does a path the entry cannot hold (kInvalidData).
  virtual Result<void> WriteAutoStartLink(const std::string& link_path, const std::string& target,
                                          const std::string& arguments,
                                          const std::string& working_dir) = 0;

  // Opens an address (mailto: or web) with the program the user registered for it. On Linux it
  // fails when no opener could be started: the context names the opener and the address as a URL
  // ("start xdg-open for http://www.example.org"), the reason, kind and code are the start's.
  // Windows does not check the system's answer and succeeds.
  virtual Result<void> OpenAddress(const std::string& address) = 0;

  // The interval, in minutes, at which the system runs the rotation for this user while a
  // session is up; 0 when it does not. Linux: the user's service manager (the timer's drop-in);
  // Windows: the Task Scheduler. Fails (kUnsupported) where the system has no such scheduler.
  virtual Result<int> RotationInterval() {
    return Failure{"read the timed rotation", "no scheduler is known", FailureKind::kUnsupported};
  }

  // Has the system run `program` AUTO every `minutes` minutes for this user, or no longer (0).
  virtual Result<void> SetRotationInterval(int minutes, const std::string& program) {
    static_cast<void>(minutes);
    static_cast<void>(program);
    return Failure{"set the timed rotation", "no scheduler is known", FailureKind::kUnsupported};
  }
};

// The shell in use: the one SetShell installed last, or nullptr when none is in place.
Shell* InstalledShell();

// Puts `shell` in place (nullptr removes it); the caller keeps it alive while it is in place.
void SetShell(Shell* shell);

}  // namespace dorvane::shell
