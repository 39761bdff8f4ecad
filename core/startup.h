#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dorvane {

enum TRunMode : uint8_t { rmNone = 0, rmInteractive = 1, rmAuto = 2, rmSetFile = 3 };

extern TRunMode RunMode;            // set once by Startup
extern std::string AppDir;          // directory of the program file, ending in the separator
extern std::string ParamWallpaper;  // the trimmed first argument, in rmSetFile only

// The run mode a list of arguments (program name excluded) selects; `param` receives the trimmed
// first argument for rmSetFile and is emptied otherwise.
TRunMode ClassifyArguments(const std::vector<std::string>& arguments, std::string& param);

// The application title of the unattended modes: the program file's name without directory and
// without everything from its first ".", every letter after the first in lower case.
std::string TitleFromProgramPath(const std::string& program_path);

// Seeds the random generator, sets AppDir, RunMode and ParamWallpaper, loads the settings and
// writes the settings file when it does not exist. Throws IniWriteError when that write fails.
void Startup(const std::vector<std::string>& arguments, const std::string& program_path,
             uint32_t seed);

}  // namespace dorvane
