/*
 * Checks how DetectDesktop maps an XDG_CURRENT_DESKTOP value to a Desktop. The colon-separated
 * list is read from the left, and the first whole name it knows decides. Names match whatever
 * their case. An empty list, or one with no known name, gives kUnknown.
 */
#include "platform/linux/desktop_detect.h"

#include <gtest/gtest.h>

namespace dorvane::platform::linux_desktop {
namespace {

// Unity and Pantheon count as GNOME and LXQt and sway as unknown, so "LXQt:KDE" passes over LXQt
// to reach KDE, while "GNOME " fails on its trailing space.
TEST(DesktopDetectTest, FirstKnownNameOfTheListDecides) {
  const struct {
    const char* value;
    Desktop desktop;
  } cases[] = {
      {"GNOME", Desktop::kGnome},
      {"gnome", Desktop::kGnome},
      {"ubuntu:GNOME", Desktop::kGnome},
      {"Budgie:GNOME", Desktop::kGnome},
      {"GNOME-Flashback:GNOME", Desktop::kGnome},
      {"Unity", Desktop::kGnome},
      {"Pantheon", Desktop::kGnome},
      {"X-Cinnamon", Desktop::kCinnamon},
      {"x-cinnamon", Desktop::kCinnamon},
      {"MATE", Desktop::kMate},
      {"XFCE", Desktop::kXfce},
      {"xfce", Desktop::kXfce},
      {"KDE", Desktop::kKde},
      {"LXQt", Desktop::kUnknown},
      {"sway", Desktop::kUnknown},
      {"LXQt:KDE", Desktop::kKde},   // an unknown name is passed over
      {"KDE:GNOME", Desktop::kKde},  // the first known one wins
      {"::MATE:", Desktop::kMate},   // empty entries are no names
      {"", Desktop::kUnknown},
      {"GNOMEX", Desktop::kUnknown},  // whole names only
      {"XGNOME:XFCE4", Desktop::kUnknown},
      {"GNOME ", Desktop::kUnknown},
  };
  for (const auto& c : cases) {
    // All cases share one test, so the message streams the value that failed.
    EXPECT_EQ(DetectDesktop(c.value), c.desktop) << "XDG_CURRENT_DESKTOP=" << c.value;
  }
}

}  // namespace
}  // namespace dorvane::platform::linux_desktop
