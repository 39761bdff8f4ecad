#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/options.h"
#include "core/random.h"

namespace dorvane {

// kNext, kPrevious, kHide, kHelp and kVersion for the actions beside AUTO.
enum class RunMode : uint8_t {
  kNone,
  kInteractive,
  kAuto,
  kSetFile,
  kNext,
  kPrevious,
  kHide,
  kHelp,
  kVersion
};

// What start-up found: everything the rest of the run works from.
struct StartupState {
  RunMode run_mode = RunMode::kNone;
  std::string set_file_path;          // the first argument as given, in kSetFile only
  std::string program_path;           // the program file, as the system reported it
  std::string app_dir;                // directory of the program file, ending in the separator
  std::string default_wallpaper_dir;  // the wallpaper directory before one is chosen
  Settings settings;                  // the settings file's path and what it held
  RandomGenerator random;             // seeded
};

// The run mode a list of arguments (program name excluded, as ProgramArguments gives them)
// selects; `param` receives the first argument, unchanged, for kSetFile and is emptied otherwise.
RunMode ClassifyArguments(const std::vector<std::string>& arguments, std::string& param);

// The application title of the unattended modes: the program file's name without directory and
// without everything from its first ".", every letter after the first in lower case.
std::string TitleFromProgramPath(const std::string& program_path);

// Seeds the random generator, finds the run mode and the settings file, loads the settings and
// writes the settings file when it does not exist; kHelp and kVersion touch no settings. Throws
// IniWriteError when that write fails.
StartupState Startup(const std::vector<std::string>& arguments, const std::string& program_path,
                     uint32_t seed);

}  // namespace dorvane
