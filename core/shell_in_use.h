#pragma once

#include "platform/shell.h"

namespace dorvane {

// The desktop shell in use (platform::SetShell: the program's ShellSession installs the system's,
// a test its own). Raises Error when none is in place, so that no wallpaper or shortcut is lost in
// silence.
platform::Shell& CurrentShell();

}  // namespace dorvane
