#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvane::shell::linux_desktop {

// The desktops whose own wallpaper mechanism the program knows. kLayerShell stands for the
// wlroots compositors that draw no background of their own (river, labwc, niri...).
enum class Desktop {
  kUnknown,
  kGnome,
  kCinnamon,
  kMate,
  kXfce,
  kKde,
  kLxqt,
  kSway,
  kBudgie,
  kLxde,
  kEnlightenment,
  kHyprland,
  kWayfire,
  kCosmic,
  kLayerShell,
};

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
  kPcmanfm,           // LXDE's pcmanfm, told by its command line
  kEnlightenment,     // Enlightenment's background over D-Bus
  kHyprpaper,         // hyprpaper's IPC socket
  kWayfireShell,      // wf-shell's background in its configuration file
  kCosmicBackground,  // COSMIC's background configuration
  kSwaybg,            // swaybg on a compositor with the layer-shell protocol
};

// A mechanism to try, and why it is tried ("the session names river").
struct MechanismChoice {
  Mechanism mechanism;
  std::string why;
  bool operator==(const MechanismChoice&) const = default;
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

// The mechanisms to try, in order, each once:
//  1. the one DORVANE_MECHANISM names (by MechanismId), when set;
//  2. the desktop's own: for Hyprland hyprpaper, then swaybg; for Wayfire its shell's background
//     where wf-background is installed (`has_program`), then swaybg; for the other layer-shell
//     compositors swaybg;
//  3. the services the session points at, each tried only if it answers: sway's socket
//     (SWAYSOCK), hyprpaper (HYPRLAND_INSTANCE_SIGNATURE), and, for a Wayland session whose
//     desktop has no mechanism of its own, swaybg;
//  4. last the root window when the session shows an X11 screen (DISPLAY set, and no Wayland
//     session, whose root window nobody sees).
std::vector<MechanismChoice> ChooseMechanisms(
    const EnvLookup& env, const std::function<bool(std::string_view)>& has_program);

// The mechanisms of ChooseMechanisms, without the reasons, with PATH searched for programs.
std::vector<Mechanism> WallpaperMechanisms(const EnvLookup& env);

// The name the user is told when a mechanism fails.
const char* MechanismName(Mechanism mechanism);

// The mechanism's short name, as DORVANE_MECHANISM takes it ("swaybg", "hyprpaper", "x11").
const char* MechanismId(Mechanism mechanism);

// Whether the mechanism lives in a module of its library's (GIO's or Xlib's,
// shell/linux/mechanism_modules.h).
bool MechanismNeedsModule(Mechanism mechanism);

// Whether a program of this name is an executable file in one of PATH's folders.
bool ProgramInPath(std::string_view name);

// This process's environment.
std::string ProcessEnv(std::string_view name);

}  // namespace dorvane::shell::linux_desktop
