#pragma once

#include <string>

#include "base/result.h"

// The timed rotation on Linux: the user's service manager runs dorvane-rotate.service from
// dorvane-rotate.timer; the interval the main window chooses is a drop-in of the timer, so that no
// unit file is edited by hand.
namespace dorvane::shell::linux_desktop {

// The drop-in's text for an interval of `minutes` (15, 60 or 1440; another number is rounded to
// the nearest calendar that systemd can say in one line).
std::string TimerDropInText(int minutes);

// The drop-in's path: $XDG_CONFIG_HOME (or ~/.config)/systemd/user/dorvane-rotate.timer.d/
// interval.conf; "" when neither is known.
std::string TimerDropInPath();

// The interval the timer runs at: 0 while it is not enabled, the drop-in's interval, 60 (the
// unit's own) without one, -1 for a drop-in the program did not write.
Result<int> TimerInterval();

// Writes the drop-in and enables and restarts the timer, handing it the session's environment;
// 0 disables and stops it and removes the drop-in. Fails with systemctl's own words.
Result<void> SetTimerInterval(int minutes, const std::string& program);

}  // namespace dorvane::shell::linux_desktop
