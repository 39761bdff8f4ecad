#pragma once

#include "shell/shell.h"

namespace dorvane {

// The shell in use. Raises Error when none is in place, so that no wallpaper, shortcut or address
// is lost in silence: the program installs the system's shell before it runs any of them.
shell::Shell& CurrentShell();

}  // namespace dorvane
