#pragma once

#include <string>
#include <vector>

namespace dorvane::shell::linux_desktop {

// The default X screen of DISPLAY and the RandR names of its connected outputs ("HDMI-1").
struct XOutputs {
  int screen = 0;
  std::vector<std::string> names;
};

// Empty names when there is no X display or it has no RandR.
XOutputs ConnectedXOutputs();

}  // namespace dorvane::shell::linux_desktop
