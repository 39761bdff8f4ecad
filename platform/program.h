#pragma once

#include <string>
#include <vector>

namespace dorvane::platform {

// The program's arguments, without the program name. Windows splits its own command line by the
// program's rules (see core/command_line.h); Linux takes argv as the shell split it.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Seed for the random generator, from the clock.
unsigned ClockSeed();

}  // namespace dorvane::platform
