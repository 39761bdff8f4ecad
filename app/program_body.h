#pragma once

namespace dorvane {

// Everything after start-up: initialises the application, does the work of RunMode, runs the
// message loop while a window is open. Returns the exit code: 0, or 1 when a failure escaped.
int RunProgramBody();

// The whole program: start-up, then the program body. A failed start-up returns 217.
int RunProgram(int argc, char** argv);

}  // namespace dorvane
