// Start-up and one rotation, as the program runs them for `dorvane AUTO`, without the windows: it
// lets the rotation be timed and profiled before, or apart from, the whole program.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "core/rotation.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "platform/program.h"
#include "shell/system_shell.h"

int main(int argc, char** argv) {
  using namespace dorvane;
  try {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    StartupState state = Startup(arguments, platform::ProgramFilePath().value_or(std::string()),
                                 platform::ClockSeed());
    if (state.run_mode != RunMode::kAuto) {
      std::fputs("usage: rotation_driver AUTO\n", stderr);
      return 2;
    }
    const shell::ShellSession shell_session;
    const std::string text = AutoChangeWallpaper(state.settings, state.random);
    if (!text.empty()) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return 3;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
