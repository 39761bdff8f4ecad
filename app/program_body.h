#pragma once

#include <string>
#include <vector>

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
int RunProgram(std::vector<std::string> arguments);

// The window of a failure of an unattended mode that the Linux program body met and handed over:
// its error window (on standard error without a display), as RunProgramBody shows it; nothing of
// the run is done again. Returns the exit code RunProgramBody would have.
int ShowFailureOfRun(const std::string& program_path, const std::string& text);

// The report of a failure that escaped the program body's run, as RunProgramBody makes it.
int ShowUnhandledFailureOfRun(const std::string& program_path, const std::string& class_name,
                              const std::string& message);

}  // namespace dorvane
