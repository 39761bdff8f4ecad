/*
 * Checks how a session's environment variables choose an ordered list of wallpaper mechanisms,
 * with fallbacks after the first choice. `Session` turns a blank-separated `NAME=value` string
 * into the `EnvLookup` the detector reads. `Names` renders mechanism lists as bracketed names so a
 * mismatch prints readably. The tests cover `WallpaperMechanisms`, `ChooseMechanisms` with its
 * reasons and installed-program check, and the names and ids of all mechanisms.
 */
#include "shell/linux/desktop_detect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace dorvane::shell::linux_desktop {
namespace {

using M = Mechanism;

// The session's variables as "NAME=value" words separated by blanks.
EnvLookup Session(const std::string& variables) {
  // `std::less<>` is a transparent comparator, so `find` below takes the `string_view` name
  // without building a string.
  std::map<std::string, std::string, std::less<>> values;
  std::size_t start = 0;
  while (start < variables.size()) {
    // Words are split at single blanks. For `XDG_CURRENT_DESKTOP= XDG_SESSION_DESKTOP=ubuntu`, the
    // first word yields an empty value.
    std::size_t end = variables.find(' ', start);
    if (end == std::string::npos) end = variables.size();
    const std::string word = variables.substr(start, end - start);
    // Only the first `=` splits, so a value may itself contain `=`. A name given twice keeps its
    // later value.
    const std::size_t equals = word.find('=');
    values[word.substr(0, equals)] = word.substr(equals + 1);
    // Stepping past the blank; after the last word `end` is `size()`, so `start` becomes `size() +
    // 1` and the loop stops.
    start = end + 1;
  }
  // The map is captured by value so the lookup outlives this function. An unset name reads as
  // `""`, so to the detector an unset variable and an empty one are alike.
  return [values](std::string_view name) {
    const auto found = values.find(name);
    return found != values.end() ? found->second : std::string();
  };
}

std::string Names(const std::vector<Mechanism>& mechanisms) {
  std::string names;
  // The separator goes only before a name that is not the first.
  for (Mechanism m : mechanisms) names += std::string(names.empty() ? "" : ", ") + MechanismName(m);
  return "[" + names + "]";
}

// The order of a case's list is the order of fallbacks. For example, `sway` with both
// `WAYLAND_DISPLAY` and `DISPLAY` gives only `kSwayIpc`, because a Wayland session
// (`WAYLAND_DISPLAY` set, or `XDG_SESSION_TYPE` wayland in any case) never gets `kX11Root`. By
// contrast, `KDE` with `DISPLAY` alone gives `kPlasmaScript` then `kX11Root`.
TEST(DesktopDetectTest, SessionVariablesChooseTheMechanismsAndTheirFallbacks) {
  const struct {
    const char* session;
    std::vector<Mechanism> mechanisms;
  } cases[] = {
      // XDG_CURRENT_DESKTOP: the first name known in the list decides, in any letter case.
      {"XDG_CURRENT_DESKTOP=GNOME", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=ubuntu:GNOME DISPLAY=:0", {M::kGnomeSettings, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=Budgie:GNOME", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=Pantheon", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=Unity", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=GNOME-Flashback:GNOME", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=X-Cinnamon DISPLAY=:0", {M::kCinnamonSettings, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=x-cinnamon", {M::kCinnamonSettings}},
      {"XDG_CURRENT_DESKTOP=MATE DISPLAY=:0", {M::kMateSettings, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=XFCE DISPLAY=:0", {M::kXfconf, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=KDE DISPLAY=:0", {M::kPlasmaScript, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=LXQt DISPLAY=:0", {M::kPcmanfmQt, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=sway WAYLAND_DISPLAY=wayland-1 DISPLAY=:0", {M::kSwayIpc}},
      {"XDG_CURRENT_DESKTOP=LXQt:KDE", {M::kPcmanfmQt}},
      {"XDG_CURRENT_DESKTOP=X-Unknown:KDE", {M::kPlasmaScript}},  // unknown names pass
      {"XDG_CURRENT_DESKTOP=::MATE:", {M::kMateSettings}},        // empty entries are no names
      {"XDG_CURRENT_DESKTOP=GNOMEX DISPLAY=:0", {M::kX11Root}},   // whole names only
      // A known desktop is not second-guessed by the other variables.
      {"XDG_CURRENT_DESKTOP=KDE DESKTOP_SESSION=gnome GNOME_DESKTOP_SESSION_ID=x",
       {M::kPlasmaScript}},
      // An unknown desktop: sway's socket where there is one, the root window on X11.
      {"XDG_CURRENT_DESKTOP=i3 DISPLAY=:0 DESKTOP_SESSION=gnome", {M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=i3 SWAYSOCK=/run/s.sock WAYLAND_DISPLAY=w", {M::kSwayIpc, M::kSwaybg}},
      {"XDG_CURRENT_DESKTOP=x HYPRLAND_INSTANCE_SIGNATURE=a SWAYSOCK=/s",
       {M::kSwayIpc, M::kHyprpaper}},
      {"DISPLAY=:0", {M::kX11Root}},
      {"", {}},
      // On Wayland nobody sees the root window.
      {"DISPLAY=:0 XDG_SESSION_TYPE=wayland", {}},
      {"DISPLAY=:0 WAYLAND_DISPLAY=wayland-0", {M::kSwaybg}},  // a layer shell may answer
      {"XDG_CURRENT_DESKTOP=GNOME DISPLAY=:0 XDG_SESSION_TYPE=Wayland", {M::kGnomeSettings}},
      {"DISPLAY=:0 XDG_SESSION_TYPE=x11", {M::kX11Root}},
      {"DISPLAY=:0 XDG_SESSION_TYPE=tty", {M::kX11Root}},
      // With XDG_CURRENT_DESKTOP empty: the session's name, XDG_SESSION_DESKTOP first ...
      {"XDG_CURRENT_DESKTOP= XDG_SESSION_DESKTOP=ubuntu DISPLAY=:0",
       {M::kGnomeSettings, M::kX11Root}},
      {"XDG_SESSION_DESKTOP=gnome-xorg", {M::kGnomeSettings}},
      {"XDG_SESSION_DESKTOP=KDE", {M::kPlasmaScript}},
      {"XDG_SESSION_DESKTOP=plasmawayland", {M::kPlasmaScript}},
      {"XDG_SESSION_DESKTOP=xfce DESKTOP_SESSION=mate", {M::kXfconf}},
      {"XDG_SESSION_DESKTOP=cinnamon-wayland", {M::kCinnamonSettings}},
      {"XDG_SESSION_DESKTOP=lightdm-xsession DESKTOP_SESSION=lxqt", {M::kPcmanfmQt}},
      // ... then DESKTOP_SESSION, also as a session file's path ...
      {"DESKTOP_SESSION=plasma", {M::kPlasmaScript}},
      {"DESKTOP_SESSION=/usr/share/xsessions/plasma DISPLAY=:1", {M::kPlasmaScript, M::kX11Root}},
      {"DESKTOP_SESSION=budgie-desktop", {M::kGnomeSettings}},
      {"DESKTOP_SESSION=LXDE DISPLAY=:0", {M::kPcmanfm, M::kX11Root}},
      {"XDG_SESSION_DESKTOP=hyprland WAYLAND_DISPLAY=w", {M::kHyprpaper, M::kSwaybg}},
      {"DESKTOP_SESSION=/usr/share/wayland-sessions/river", {M::kSwaybg}},
      {"DESKTOP_SESSION=cinnamon2d", {M::kCinnamonSettings}},
      {"DESKTOP_SESSION=xubuntu", {M::kXfconf}},
      {"DESKTOP_SESSION=Lubuntu", {M::kPcmanfmQt}},
      {"DESKTOP_SESSION=sway", {M::kSwayIpc}},
      {"DESKTOP_SESSION=default DISPLAY=:0", {M::kX11Root}},
      // ... then the variables the desktops give their programs.
      {"KDE_FULL_SESSION=true DISPLAY=:0", {M::kPlasmaScript, M::kX11Root}},
      {"KDE_FULL_SESSION=false DISPLAY=:0", {M::kX11Root}},
      {"GNOME_DESKTOP_SESSION_ID=this-is-deprecated", {M::kGnomeSettings}},
      {"MATE_DESKTOP_SESSION_ID=this-is-deprecated", {M::kMateSettings}},
      {"SWAYSOCK=/run/user/1000/sway-ipc.sock WAYLAND_DISPLAY=wayland-1", {M::kSwayIpc}},
      {"DESKTOP_SESSION=mate SWAYSOCK=/s", {M::kMateSettings}},
      {"HYPRLAND_INSTANCE_SIGNATURE=abc_123 WAYLAND_DISPLAY=w", {M::kHyprpaper, M::kSwaybg}},
      {"WAYFIRE_SOCKET=/run/w.sock", {M::kSwaybg}},
      {"NIRI_SOCKET=/run/n.sock", {M::kSwaybg}},
      {"E_START=enlightenment_start DISPLAY=:0", {M::kEnlightenment, M::kX11Root}},
      // The desktops named since: their own mechanism first, a layer-shell compositor's
      // fallback swaybg, and the root window only outside Wayland.
      {"XDG_CURRENT_DESKTOP=Budgie:GNOME DISPLAY=:0", {M::kGnomeSettings, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=Deepin", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=LXDE DISPLAY=:0", {M::kPcmanfm, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=Enlightenment DISPLAY=:0", {M::kEnlightenment, M::kX11Root}},
      {"XDG_CURRENT_DESKTOP=Hyprland WAYLAND_DISPLAY=w DISPLAY=:1", {M::kHyprpaper, M::kSwaybg}},
      {"XDG_CURRENT_DESKTOP=COSMIC WAYLAND_DISPLAY=w", {M::kCosmicBackground}},
      {"XDG_CURRENT_DESKTOP=river WAYLAND_DISPLAY=w", {M::kSwaybg}},
      {"XDG_CURRENT_DESKTOP=labwc:wlroots", {M::kSwaybg}},
      {"XDG_CURRENT_DESKTOP=niri", {M::kSwaybg}},
      {"XDG_CURRENT_DESKTOP=Wayfire", {M::kSwaybg}},  // wf-background is not installed here
      {"XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY=w", {M::kGnomeSettings}},
      {"XDG_CURRENT_DESKTOP=sway WAYLAND_DISPLAY=w SWAYSOCK=/s", {M::kSwayIpc}},
      // What DORVANE_MECHANISM names comes first, once.
      {"XDG_CURRENT_DESKTOP=sway DORVANE_MECHANISM=SwayBG", {M::kSwaybg, M::kSwayIpc}},
      {"XDG_CURRENT_DESKTOP=river DORVANE_MECHANISM=swaybg", {M::kSwaybg}},
      {"DORVANE_MECHANISM=x11 DISPLAY=:0", {M::kX11Root}},
      {"DORVANE_MECHANISM=nothing DISPLAY=:0", {M::kX11Root}},
  };
  // Lists are compared as rendered names, so order and duplicates both count, and the session
  // string labels the failure.
  for (const auto& c : cases) {
    EXPECT_EQ(Names(WallpaperMechanisms(Session(c.session))), Names(c.mechanisms)) << c.session;
  }
}

// `ChooseMechanisms` also takes a predicate telling whether a program is installed: `with_shell`
// claims only `wf-background`, and `without` claims nothing. Each choice carries the reason it was
// made.
TEST(DesktopDetectTest, EachChoiceSaysWhyAndWayfireUsesItsShellWhereInstalled) {
  const auto with_shell = [](std::string_view program) { return program == "wf-background"; };
  const auto without = [](std::string_view) { return false; };
  using C = MechanismChoice;
  // With `wf-background` present, Wayfire gets its shell first and `swaybg` after it, both with
  // the same reason.
  EXPECT_EQ(ChooseMechanisms(Session("XDG_CURRENT_DESKTOP=Wayfire WAYLAND_DISPLAY=w"), with_shell),
            (std::vector<C>{
                {M::kWayfireShell, "the session names its desktop (XDG_CURRENT_DESKTOP=Wayfire)"},
                {M::kSwaybg, "the session names its desktop (XDG_CURRENT_DESKTOP=Wayfire)"}}));
  // Without the program, only `swaybg` remains.
  EXPECT_EQ(ChooseMechanisms(Session("XDG_SESSION_DESKTOP=wayfire"), without),
            (std::vector<C>{
                {M::kSwaybg, "the session names its desktop (XDG_SESSION_DESKTOP=wayfire)"}}));
  // The requested mechanism leads with its own reason. `SWAYSOCK` then adds `kSwayIpc` as found
  // from the session's variables. `WAYLAND_DISPLAY` keeps `kX11Root` out even though `DISPLAY` is
  // set and `XDG_SESSION_TYPE` says x11.
  EXPECT_EQ(ChooseMechanisms(Session("DORVANE_MECHANISM=hyprpaper SWAYSOCK=/s WAYLAND_DISPLAY=w "
                                     "DISPLAY=:0 XDG_SESSION_TYPE=x11"),
                             without),
            (std::vector<C>{{M::kHyprpaper, "DORVANE_MECHANISM asks for it"},
                            {M::kSwayIpc, "the session names its desktop (its variables)"}}));
  // An unknown desktop on X11 falls back to the root window, and the reason names `DISPLAY`.
  EXPECT_EQ(ChooseMechanisms(Session("XDG_CURRENT_DESKTOP=i3 DISPLAY=:0"), without),
            (std::vector<C>{{M::kX11Root, "DISPLAY is set"}}));
}

// The loop walks the enum as integers from `kGnomeSettings` to `kSwaybg`, so it relies on these
// being its first and last values with none skipped. A mechanism outside that range goes
// unchecked.
TEST(DesktopDetectTest, EveryMechanismHasANameAndAnIdOfItsOwn) {
  std::vector<std::string> ids;
  for (int m = static_cast<int>(M::kGnomeSettings); m <= static_cast<int>(M::kSwaybg); ++m) {
    const std::string id = MechanismId(static_cast<Mechanism>(m));
    EXPECT_FALSE(id.empty());
    EXPECT_STRNE(MechanismName(static_cast<Mechanism>(m)), "");
    // Counting before the push catches an id already used by an earlier mechanism.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
    ids.push_back(id);
  }
}

}  // namespace
}  // namespace dorvane::shell::linux_desktop
