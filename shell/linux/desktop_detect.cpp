#include "shell/linux/desktop_detect.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace dorvane::shell::linux_desktop {
namespace {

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
// org.gnome.desktop.background.
constexpr std::array<NameTable, 14> kDesktopNames{{
    {"GNOME", Desktop::kGnome},
    {"GNOME-Classic", Desktop::kGnome},
    {"GNOME-Flashback", Desktop::kGnome},
    {"ubuntu", Desktop::kGnome},
    {"Budgie", Desktop::kGnome},
    {"Unity", Desktop::kGnome},
    {"Pantheon", Desktop::kGnome},
    {"X-Cinnamon", Desktop::kCinnamon},
    {"Cinnamon", Desktop::kCinnamon},
    {"MATE", Desktop::kMate},
    {"XFCE", Desktop::kXfce},
    {"KDE", Desktop::kKde},
    {"LXQt", Desktop::kLxqt},
    {"sway", Desktop::kSway},
}};

// Session names (the display manager's session files), beyond the desktop names; a name also
// counts by its part before the first "-" ("gnome-xorg", "cinnamon-wayland", "budgie-desktop").
constexpr std::array<NameTable, 7> kSessionNames{{
    {"cinnamon2d", Desktop::kCinnamon},
    {"xubuntu", Desktop::kXfce},
    {"plasma", Desktop::kKde},
    {"plasmax11", Desktop::kKde},
    {"plasmawayland", Desktop::kKde},
    {"lubuntu", Desktop::kLxqt},
    {"xfce4", Desktop::kXfce},
}};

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
    name.remove_prefix(slash + 1);
  }
  if (name.empty()) return Desktop::kUnknown;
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
    if (Desktop desktop = Lookup(kDesktopNames, rest.substr(0, colon));
        desktop != Desktop::kUnknown) {
      return desktop;
    }
    if (colon == std::string_view::npos) return Desktop::kUnknown;
    rest.remove_prefix(colon + 1);
  }
}

Desktop DetectDesktop(const EnvLookup& env) {
  const std::string current = env("XDG_CURRENT_DESKTOP");
  if (!current.empty()) return DesktopFromList(current);
  for (const char* variable : {"XDG_SESSION_DESKTOP", "DESKTOP_SESSION"}) {
    if (Desktop desktop = FromSessionName(env(variable)); desktop != Desktop::kUnknown) {
      return desktop;
    }
  }
  if (env("KDE_FULL_SESSION") == "true") return Desktop::kKde;
  if (!env("GNOME_DESKTOP_SESSION_ID").empty()) return Desktop::kGnome;
  if (!env("MATE_DESKTOP_SESSION_ID").empty()) return Desktop::kMate;
  if (!env("SWAYSOCK").empty()) return Desktop::kSway;
  return Desktop::kUnknown;
}

std::vector<Mechanism> WallpaperMechanisms(const EnvLookup& env) {
  std::vector<Mechanism> mechanisms;
  switch (DetectDesktop(env)) {
    case Desktop::kGnome:
      mechanisms.push_back(Mechanism::kGnomeSettings);
      break;
    case Desktop::kCinnamon:
      mechanisms.push_back(Mechanism::kCinnamonSettings);
      break;
    case Desktop::kMate:
      mechanisms.push_back(Mechanism::kMateSettings);
      break;
    case Desktop::kXfce:
      mechanisms.push_back(Mechanism::kXfconf);
      break;
    case Desktop::kKde:
      mechanisms.push_back(Mechanism::kPlasmaScript);
      break;
    case Desktop::kLxqt:
      mechanisms.push_back(Mechanism::kPcmanfmQt);
      break;
    case Desktop::kSway:
      mechanisms.push_back(Mechanism::kSwayIpc);
      break;
    case Desktop::kUnknown:
      // A session that names another desktop may still run under sway.
      if (!env("SWAYSOCK").empty()) mechanisms.push_back(Mechanism::kSwayIpc);
      break;
  }
  const bool wayland =
      EqualsIgnoringCase(env("XDG_SESSION_TYPE"), "wayland") || !env("WAYLAND_DISPLAY").empty();
  if (!wayland && !env("DISPLAY").empty()) mechanisms.push_back(Mechanism::kX11Root);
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
  }
  return "";
}

std::string ProcessEnv(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value != nullptr ? value : "";
}

}  // namespace dorvane::shell::linux_desktop
