#pragma once

#include <string_view>

namespace dorvane::platform::linux_desktop {

// The desktops whose own wallpaper mechanism the program knows.
enum class Desktop { kUnknown, kGnome, kCinnamon, kMate, kXfce, kKde };

// The desktop named by XDG_CURRENT_DESKTOP: a colon-separated list, most specific first, matched
// without regard to letter case; the first name the program knows decides ("ubuntu:GNOME" and
// "Budgie:GNOME" are GNOME).
Desktop DetectDesktop(std::string_view xdg_current_desktop);

// The desktop of this session, from the environment.
Desktop CurrentDesktop();

}  // namespace dorvane::platform::linux_desktop
