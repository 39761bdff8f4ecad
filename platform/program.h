#pragma once

#include <string>

#include "base/result.h"

namespace dorvane::platform {

// The command line as one text, program name included, where the system hands it over that way
// (Windows): the program splits it by its own rules (core/command_line.h). Fails (kUnsupported)
// where the system passes the words already split (Linux: argv as the shell split it).
Result<std::string> NativeCommandLine();

// Seed for the random generator, from the clock.
unsigned ClockSeed();

}  // namespace dorvane::platform
