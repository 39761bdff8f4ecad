#pragma once

#include "core/startup.h"

namespace dorvane {

// Everything after start-up: initialises the application, does the work of the run mode `state`
// names, runs the message loop while a window is open. The main window changes `state`'s settings.
// Returns the exit code: 0, or 1 when a failure escaped or was reported where no window could show
// it (standard error: no display, or a run that nobody watches).
int RunProgramBody(StartupState& state);

// The whole program: start-up, then the program body. A failed start-up returns 217. With the
// variable DORVANE_UNATTENDED set, every report goes to standard error, as without a display.
int RunProgram(int argc, char** argv);

}  // namespace dorvane
