/*
 * Maps an XDG_CURRENT_DESKTOP value to a known desktop by walking its colon-separated names in
 * order and comparing each, ignoring letter case, against a fixed table of names.
 */
#include "platform/linux/desktop_detect.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace dorvane::platform::linux_desktop {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Only ASCII letters are folded; every other byte must match exactly.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Desktops built on GNOME's settings keep their wallpaper in org.gnome.desktop.background.
constexpr std::array<std::pair<std::string_view, Desktop>, 12> kKnownNames{{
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
}};

Desktop Lookup(std::string_view name) {
  for (const auto& [known, desktop] : kKnownNames) {
    // No two names in the table are equal ignoring case, so the order of the table does not change
    // the answer.
    if (EqualsIgnoringCase(name, known)) return desktop;
  }
  return Desktop::kUnknown;
}

}  // namespace

Desktop DetectDesktop(std::string_view xdg_current_desktop) {
  std::string_view rest = xdg_current_desktop;
  while (true) {
    const std::size_t colon = rest.find(':');
    // With no colon, substr takes the rest, so the last name is looked up too; an empty name, as
    // in "" or "a::b", matches nothing. "Budgie:GNOME" returns at "Budgie".
    if (Desktop desktop = Lookup(rest.substr(0, colon)); desktop != Desktop::kUnknown) {
      return desktop;
    }
    if (colon == std::string_view::npos) return Desktop::kUnknown;
    rest.remove_prefix(colon + 1);
  }
}

Desktop CurrentDesktop() {
  const char* value = std::getenv("XDG_CURRENT_DESKTOP");
  // An unset variable counts as empty and gives kUnknown.
  return DetectDesktop(value != nullptr ? value : "");
}

}  // namespace dorvane::platform::linux_desktop
