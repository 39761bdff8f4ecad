#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::shell::linux_desktop {

// The desktops whose own wallpaper mechanism the program knows.
enum class Desktop { kUnknown, kGnome, kCinnamon, kMate, kXfce, kKde, kLxqt, kSway };

// The ways a session can be given a wallpaper.
enum class Mechanism {
  kGnomeSettings,     // GSettings org.gnome.desktop.background
  kCinnamonSettings,  // GSettings org.cinnamon.desktop.background
  kMateSettings,      // GSettings org.mate.background
  kXfconf,            // xfconf over D-Bus
  kPlasmaScript,      // the Plasma shell's evaluateScript over D-Bus
  kPcmanfmQt,         // pcmanfm-qt's desktop over D-Bus
  kSwayIpc,           // sway's IPC socket
  kX11Root,           // the X11 root window
};

// A session environment variable by name, "" when unset.
using EnvLookup = std::function<std::string(std::string_view name)>;

// The desktop named by a colon-separated XDG_CURRENT_DESKTOP list, most specific first, matched
// without regard to letter case; the first name the program knows decides ("ubuntu:GNOME" and
// "Budgie:GNOME" are GNOME).
Desktop DesktopFromList(std::string_view xdg_current_desktop);

// The session's desktop: XDG_CURRENT_DESKTOP; when that is empty, the session's name
// (XDG_SESSION_DESKTOP, then DESKTOP_SESSION) and the variables the desktops set for their
// programs (KDE_FULL_SESSION, GNOME_DESKTOP_SESSION_ID, MATE_DESKTOP_SESSION_ID, SWAYSOCK).
Desktop DetectDesktop(const EnvLookup& env);

// The mechanisms to try, in order: the desktop's own, sway's socket for an unknown desktop that
// has one, and last the root window when the session shows an X11 screen (DISPLAY set, and no
// Wayland session, whose root window nobody sees).
std::vector<Mechanism> WallpaperMechanisms(const EnvLookup& env);

// The name the user is told when a mechanism fails.
const char* MechanismName(Mechanism mechanism);

// This process's environment.
std::string ProcessEnv(std::string_view name);

}  // namespace dorvane::shell::linux_desktop
