/*
 * Works out which desktop a session runs and which wallpaper mechanisms to try, from environment
 * variables read through an EnvLookup. DetectDesktop tries XDG_CURRENT_DESKTOP through
 * DesktopFromList. Failing that, it tries the session names through FromSessionName against two
 * case-insensitive tables, then variables that single desktops set. ChooseMechanisms lists a
 * DORVANE_MECHANISM override first, then the desktop's own mechanisms, then compositor sockets and
 * swaybg, then the X11 root window. It drops repeats so that each mechanism keeps its earliest
 * reason. MechanismName and MechanismId turn a mechanism into the text shown to the user and into
 * the token the override takes.
 */
#include "shell/linux/desktop_detect.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/posix/posix_util.h"

namespace dorvane::shell::linux_desktop {
namespace {

// Only ASCII letters are folded; every other byte, UTF-8 included, must match exactly, and strings
// of different length never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

using NameTable = std::pair<std::string_view, Desktop>;

// XDG_CURRENT_DESKTOP names. Desktops built on GNOME's settings keep their wallpaper in
// org.gnome.desktop.background; Budgie's window manager reads its picture-uri too.
constexpr std::array<NameTable, 28> kDesktopNames{{
    {"GNOME", Desktop::kGnome},
    {"GNOME-Classic", Desktop::kGnome},
    {"GNOME-Flashback", Desktop::kGnome},
    {"ubuntu", Desktop::kGnome},
    {"Unity", Desktop::kGnome},
    {"Pantheon", Desktop::kGnome},
    {"Deepin", Desktop::kGnome},
    {"DDE", Desktop::kGnome},
    {"Budgie", Desktop::kBudgie},
    {"X-Cinnamon", Desktop::kCinnamon},
    {"Cinnamon", Desktop::kCinnamon},
    {"MATE", Desktop::kMate},
    {"XFCE", Desktop::kXfce},
    {"KDE", Desktop::kKde},
    {"LXQt", Desktop::kLxqt},
    {"LXDE", Desktop::kLxde},
    {"Enlightenment", Desktop::kEnlightenment},
    {"sway", Desktop::kSway},
    {"Hyprland", Desktop::kHyprland},
    {"Wayfire", Desktop::kWayfire},
    {"COSMIC", Desktop::kCosmic},
    {"river", Desktop::kLayerShell},
    {"labwc", Desktop::kLayerShell},
    {"niri", Desktop::kLayerShell},
    {"wlroots", Desktop::kLayerShell},
    {"dwl", Desktop::kLayerShell},
    {"Hikari", Desktop::kLayerShell},
    {"qtile", Desktop::kLayerShell},
}};

// Session names (the display manager's session files), beyond the desktop names; a name also
// counts by its part before the first "-" ("gnome-xorg", "cinnamon-wayland", "budgie-desktop").
constexpr std::array<NameTable, 8> kSessionNames{{
    {"cinnamon2d", Desktop::kCinnamon},
    {"xubuntu", Desktop::kXfce},
    {"plasma", Desktop::kKde},
    {"plasmax11", Desktop::kKde},
    {"plasmawayland", Desktop::kKde},
    {"lubuntu", Desktop::kLxqt},
    {"xfce4", Desktop::kXfce},
    {"lxde", Desktop::kLxde},
}};

// A linear search in which the first matching row wins. kUnknown means no row matched, and callers
// take it as "keep looking".
template <std::size_t N>
Desktop Lookup(const std::array<NameTable, N>& table, std::string_view name) {
  for (const auto& [known, desktop] : table) {
    if (EqualsIgnoringCase(name, known)) return desktop;
  }
  return Desktop::kUnknown;
}

Desktop FromSessionName(std::string_view name) {
  // DESKTOP_SESSION may hold the session file's path.
  if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
    // A path such as "/usr/share/xsessions/plasma" is reduced to "plasma".
    name.remove_prefix(slash + 1);
  }
  // An unset variable, or a path ending in "/", leaves nothing to match.
  if (name.empty()) return Desktop::kUnknown;
  // The whole name is tried first, then its part before the first "-". Both tables are checked for
  // each candidate. With no "-", find gives npos and the second candidate repeats the first. For
  // example, "gnome-xorg" misses whole, then "gnome" matches "GNOME".
  for (std::string_view candidate : {name, name.substr(0, name.find('-'))}) {
    if (Desktop d = Lookup(kDesktopNames, candidate); d != Desktop::kUnknown) return d;
    if (Desktop d = Lookup(kSessionNames, candidate); d != Desktop::kUnknown) return d;
  }
  return Desktop::kUnknown;
}

}  // namespace

Desktop DesktopFromList(std::string_view xdg_current_desktop) {
  std::string_view rest = xdg_current_desktop;
  while (true) {
    const std::size_t colon = rest.find(':');
    // On the last entry, colon is npos and substr takes the rest. For example, "X-Foo:KDE" misses
    // "X-Foo", drops "X-Foo:" and matches "KDE". Empty entries, as in "a::b", match nothing.
    if (Desktop desktop = Lookup(kDesktopNames, rest.substr(0, colon));
        desktop != Desktop::kUnknown) {
      return desktop;
    }
    // Every entry has been tried once the last one misses.
    if (colon == std::string_view::npos) return Desktop::kUnknown;
    rest.remove_prefix(colon + 1);
  }
}

Desktop DetectDesktop(const EnvLookup& env) {
  const std::string current = env("XDG_CURRENT_DESKTOP");
  // A non-empty XDG_CURRENT_DESKTOP decides alone. Even when it names nothing known, the session
  // names and the marker variables below are not consulted.
  if (!current.empty()) return DesktopFromList(current);
  for (const char* variable : {"XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
    if (Desktop desktop = FromSessionName(env(variable)); desktop != Desktop::kUnknown) {
      return desktop;
    }
  }
  // The marker variables are checked in a fixed order, and the first one set decides.
  if (env("KDE_FULL_SESSION") == "true") return Desktop::kKde;
  if (!env("GNOME_DESKTOP_SESSION_ID").empty()) return Desktop::kGnome;
  if (!env("MATE_DESKTOP_SESSION_ID").empty()) return Desktop::kMate;
  if (!env("SWAYSOCK").empty()) return Desktop::kSway;
  if (!env("HYPRLAND_INSTANCE_SIGNATURE").empty()) return Desktop::kHyprland;
  if (!env("WAYFIRE_SOCKET").empty()) return Desktop::kWayfire;
  if (!env("NIRI_SOCKET").empty()) return Desktop::kLayerShell;
  // Enlightenment marks the programs it starts.
  if (!env("E_START").empty()) return Desktop::kEnlightenment;
  return Desktop::kUnknown;
}

namespace {

// The mechanisms of a desktop's own, in order.
std::vector<Mechanism> OwnMechanisms(Desktop desktop,
                                     const std::function<bool(std::string_view)>& has_program) {
  // kUnknown gives an empty list, leaving ChooseMechanisms to fall back on the session's sockets
  // and display.
  switch (desktop) {
    case Desktop::kGnome:
    case Desktop::kBudgie:
      return {Mechanism::kGnomeSettings};
    case Desktop::kCinnamon:
      return {Mechanism::kCinnamonSettings};
    case Desktop::kMate:
      return {Mechanism::kMateSettings};
    case Desktop::kXfce:
      return {Mechanism::kXfconf};
    case Desktop::kKde:
      return {Mechanism::kPlasmaScript};
    case Desktop::kLxqt:
      return {Mechanism::kPcmanfmQt};
    case Desktop::kSway:
      return {Mechanism::kSwayIpc};
    case Desktop::kLxde:
      return {Mechanism::kPcmanfm};
    case Desktop::kEnlightenment:
      return {Mechanism::kEnlightenment};
    case Desktop::kHyprland:
      // For Hyprland, hyprpaper is tried first and swaybg next.
      return {Mechanism::kHyprpaper, Mechanism::kSwaybg};
    case Desktop::kWayfire:
      // Without its shell's background program (Debian ships none) nothing reads the setting.
      if (has_program("wf-background")) return {Mechanism::kWayfireShell, Mechanism::kSwaybg};
      return {Mechanism::kSwaybg};
    case Desktop::kCosmic:
      return {Mechanism::kCosmicBackground};
    case Desktop::kLayerShell:
      return {Mechanism::kSwaybg};
    case Desktop::kUnknown:
      break;
  }
  return {};
}

// Every Mechanism value, in enum order, so that the override can be compared against each one's
// MechanismId.
constexpr Mechanism kAllMechanisms[] = {
    Mechanism::kGnomeSettings,    Mechanism::kCinnamonSettings, Mechanism::kMateSettings,
    Mechanism::kXfconf,           Mechanism::kPlasmaScript,     Mechanism::kPcmanfmQt,
    Mechanism::kSwayIpc,          Mechanism::kX11Root,          Mechanism::kPcmanfm,
    Mechanism::kEnlightenment,    Mechanism::kHyprpaper,        Mechanism::kWayfireShell,
    Mechanism::kCosmicBackground, Mechanism::kSwaybg,
};

// The name the session gives its desktop, for the reasons.
std::string SessionName(const EnvLookup& env) {
  for (const char* variable : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
    // Reports the first non-empty variable as NAME=value, for example
    // "XDG_CURRENT_DESKTOP=ubuntu:GNOME". The fallback "its variables" reads on after "the session
    // names its desktop (".
    if (std::string name = env(variable); !name.empty()) return variable + std::string("=") + name;
  }
  return "its variables";
}

}  // namespace

std::vector<MechanismChoice> ChooseMechanisms(
    const EnvLookup& env, const std::function<bool(std::string_view)>& has_program) {
  std::vector<MechanismChoice> choices;
  // A mechanism already in the list is not added again, so its first reason, and its earliest
  // place, are the ones kept.
  auto add = [&choices](Mechanism mechanism, std::string why) {
    for (const MechanismChoice& choice : choices) {
      if (choice.mechanism == mechanism) return;
    }
    choices.push_back({mechanism, std::move(why)});
  };
  // Matched case-insensitively; the MechanismIds are distinct, so at most one matches. An unknown
  // value adds nothing, and the choice continues from the desktop.
  if (const std::string asked = env("DORVANE_MECHANISM"); !asked.empty()) {
    for (Mechanism mechanism : kAllMechanisms) {
      if (EqualsIgnoringCase(asked, MechanismId(mechanism))) {
        add(mechanism, "DORVANE_MECHANISM asks for it");
      }
    }
  }
  const Desktop desktop = DetectDesktop(env);
  for (Mechanism mechanism : OwnMechanisms(desktop, has_program)) {
    add(mechanism, "the session names its desktop (" + SessionName(env) + ")");
  }
  const bool wayland_display = !env("WAYLAND_DISPLAY").empty();
  // These fallbacks apply only when no desktop was recognized; a known desktop gets its own list
  // plus, at most, the root window.
  if (desktop == Desktop::kUnknown) {
    // A session that names another desktop may still run under a compositor that answers.
    if (!env("SWAYSOCK").empty()) add(Mechanism::kSwayIpc, "SWAYSOCK is set");
    if (!env("HYPRLAND_INSTANCE_SIGNATURE").empty()) {
      add(Mechanism::kHyprpaper, "HYPRLAND_INSTANCE_SIGNATURE is set");
    }
    if (wayland_display) add(Mechanism::kSwaybg, "WAYLAND_DISPLAY is set");
  }
  // Either XDG_SESSION_TYPE=wayland or a WAYLAND_DISPLAY counts as Wayland, and then the root
  // window is not offered even when DISPLAY is set. For example, GNOME on X11 with DISPLAY=:0
  // gives gnome, then x11.
  const bool wayland = EqualsIgnoringCase(env("XDG_SESSION_TYPE"), "wayland") || wayland_display;
  if (!wayland && !env("DISPLAY").empty()) add(Mechanism::kX11Root, "DISPLAY is set");
  return choices;
}

std::vector<Mechanism> WallpaperMechanisms(const EnvLookup& env) {
  std::vector<Mechanism> mechanisms;
  // ProgramInPath lets the Wayfire case look for wf-background in PATH.
  for (const MechanismChoice& choice : ChooseMechanisms(env, &ProgramInPath)) {
    mechanisms.push_back(choice.mechanism);
  }
  return mechanisms;
}

const char* MechanismName(Mechanism mechanism) {
  switch (mechanism) {
    case Mechanism::kGnomeSettings:
      return "GNOME settings";
    case Mechanism::kCinnamonSettings:
      return "Cinnamon settings";
    case Mechanism::kMateSettings:
      return "MATE settings";
    case Mechanism::kXfconf:
      return "xfconf";
    case Mechanism::kPlasmaScript:
      return "Plasma shell";
    case Mechanism::kPcmanfmQt:
      return "pcmanfm-qt";
    case Mechanism::kSwayIpc:
      return "sway";
    case Mechanism::kX11Root:
      return "X11 root window";
    case Mechanism::kPcmanfm:
      return "pcmanfm";
    case Mechanism::kEnlightenment:
      return "Enlightenment";
    case Mechanism::kHyprpaper:
      return "hyprpaper";
    case Mechanism::kWayfireShell:
      return "Wayfire's shell";
    case Mechanism::kCosmicBackground:
      return "COSMIC background";
    case Mechanism::kSwaybg:
      return "swaybg";
  }
  // Reached only for a value outside the enumerators, since each enumerator returns above.
  return "";
}

// True for the GSettings, xfconf, Plasma, pcmanfm-qt, Enlightenment and X11 root mechanisms. Sway,
// pcmanfm, hyprpaper, Wayfire's shell, COSMIC and swaybg fall to default and give false.
bool MechanismNeedsModule(Mechanism mechanism) {
  switch (mechanism) {
    case Mechanism::kGnomeSettings:
    case Mechanism::kCinnamonSettings:
    case Mechanism::kMateSettings:
    case Mechanism::kXfconf:
    case Mechanism::kPlasmaScript:
    case Mechanism::kPcmanfmQt:
    case Mechanism::kEnlightenment:
    case Mechanism::kX11Root:
      return true;
    default:
      return false;
  }
}

const char* MechanismId(Mechanism mechanism) {
  switch (mechanism) {
    case Mechanism::kGnomeSettings:
      return "gnome";
    case Mechanism::kCinnamonSettings:
      return "cinnamon";
    case Mechanism::kMateSettings:
      return "mate";
    case Mechanism::kXfconf:
      return "xfconf";
    case Mechanism::kPlasmaScript:
      return "plasma";
    case Mechanism::kPcmanfmQt:
      return "pcmanfm-qt";
    case Mechanism::kSwayIpc:
      return "sway";
    case Mechanism::kX11Root:
      return "x11";
    case Mechanism::kPcmanfm:
      return "pcmanfm";
    case Mechanism::kEnlightenment:
      return "enlightenment";
    case Mechanism::kHyprpaper:
      return "hyprpaper";
    case Mechanism::kWayfireShell:
      return "wayfire";
    case Mechanism::kCosmicBackground:
      return "cosmic";
    case Mechanism::kSwaybg:
      return "swaybg";
  }
  // Reached only for a value outside the enumerators, since each enumerator returns above.
  return "";
}

bool ProgramInPath(std::string_view name) {
  // A program counts as present when FindInPath gives a non-empty path.
  return !platform::posix::FindInPath(name).empty();
}

std::string ProcessEnv(std::string_view name) {
  // The std::string supplies the terminating NUL that getenv needs and a string_view may lack. An
  // unset variable becomes "", so callers cannot tell unset from empty.
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

}  // namespace dorvane::shell::linux_desktop
