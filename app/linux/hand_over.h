#pragma once

#include <string>
#include <vector>

#include "base/result.h"

// The Linux program is two files: the installed `dorvane`, a small body that does the unattended
// modes itself with none of the large libraries, and the windowed program among its modules, which
// shows every window and loads every module. The body hands a run over to it by these arguments.
namespace dorvane::hand_over {

// The windowed program's file name, among the modules (platform::ProgramPartPath).
inline constexpr const char* kWindowedProgram = "dorvane-windowed";

// First, always: "--handed-over PROGRAM", the program the run belongs to. Then the run's own
// arguments, or one of these:
inline constexpr const char* kHandedOver = "--handed-over";
// "--failure TEXT": the run failed with TEXT; only its window is left to show.
inline constexpr const char* kFailure = "--failure";
// "--unhandled CLASS MESSAGE": a failure escaped the run.
inline constexpr const char* kUnhandled = "--unhandled";

// Replaces this process with the windowed program, acting for this one with `arguments`. Returns
// only when it could not be started, saying why.
Failure HandOver(const std::vector<std::string>& arguments);

}  // namespace dorvane::hand_over
