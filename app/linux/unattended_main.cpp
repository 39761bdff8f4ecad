// The installed Linux program: a small body that does the unattended modes (AUTO, the actions
// beside it, the set-file mode) with the C and C++ runtimes alone, on the desktops whose mechanism
// needs no library. Everything else goes to the windowed program among the modules, which acts for
// this one: a window (the main window, the error window of a failure), and a run that needs a
// module, handed over before the run has changed anything so that the other side does it whole.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/linux/hand_over.h"
#include "app/unattended_action.h"
#include "base/errors.h"
#include "core/command_line.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "platform/linux/program_module.h"
#include "platform/program.h"
#include "shell/linux/desktop_detect.h"
#include "shell/system_shell.h"

namespace dorvane {
namespace {

// A failure that nothing here can show: whoever started the run learns of it from the exit code.
constexpr int kUnseenFailureCode = 1;

// The run's arguments as given, for a run handed over whole.
std::vector<std::string>& GivenArguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

// The windowed program could not take the run: said on standard error, the only place left.
int Unshown(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  return kUnseenFailureCode;
}

// Hands the whole run over as it was given; on failure says why it could not be done here.
int HandOverRun(const std::string& title, const std::string& what) {
  const Failure failure = hand_over::HandOver(GivenArguments());
  return Unshown(title, what + ": " + failure.Describe());
}

// A module is asked for: the desktop needs a library. Nothing of the run is changed yet (the
// mechanisms come before the record), so the windowed program, which loads modules, does it whole.
Failure HandOverForModule(const std::string&) {
  return hand_over::HandOver(GivenArguments());
}

// The failure's window, shown by the windowed program; without it the failure's text on a line
// of its own, as the window's report on standard error has it, and why no window came.
int ShowFailure(const std::string& title, const std::vector<std::string>& arguments,
                const std::string& text) {
  const Failure failure = hand_over::HandOver(arguments);
  std::fprintf(stderr, "%s\n", text.c_str());
  return Unshown(title, "no window shows this: " + failure.Describe());
}

int Run(int argc, char** argv) {
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
  GivenArguments() = arguments;
  // --verbose, anywhere, asks which desktop mechanism set the picture; it names no file.
  if (const auto verbose = std::find(arguments.begin(), arguments.end(), "--verbose");
      verbose != arguments.end()) {
    arguments.erase(verbose);
    shell::ReportWallpaperMechanisms(true);
  }
  const std::string program = platform::ProgramFilePath().value_or(std::string());
  const std::string title = TitleFromProgramPath(program);
  StartupState state;
  try {
    state = Startup(arguments, program, platform::ClockSeed());
  } catch (const std::exception&) {
    // The windowed program starts up again, fails the same way and reports it as it does.
    return HandOverRun(title, "start-up failed");
  }
  switch (state.run_mode) {
    case RunMode::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return 0;
    case RunMode::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    default:
      if (!IsUnattendedMode(state.run_mode)) {
        return HandOverRun(title, "the main window cannot open");
      }
  }
  // A session whose first mechanism needs a module goes to the windowed program before the
  // folder is listed, not once the picture is to be set: the listing is not done twice. Without
  // the windowed program the body goes on and says which module is missing.
  if (const std::vector<shell::linux_desktop::Mechanism> mechanisms =
          shell::linux_desktop::WallpaperMechanisms(&shell::linux_desktop::ProcessEnv);
      !mechanisms.empty() && shell::linux_desktop::MechanismNeedsModule(mechanisms.front())) {
    static_cast<void>(hand_over::HandOver(GivenArguments()));
  }
  platform::HandOverForModules(&HandOverForModule);
  std::string text;
  try {
    const shell::ShellSession shell_session;
    text = RunUnattendedAction(state);
  } catch (const Error& error) {
    return ShowFailure(title, {hand_over::kUnhandled, error.ClassName(), error.what()},
                       error.what());
  } catch (const std::exception& error) {
    return ShowFailure(title, {hand_over::kUnhandled, "Exception", error.what()}, error.what());
  }
  if (text.empty()) return 0;
  return ShowFailure(title, {hand_over::kFailure, text}, text);
}

}  // namespace
}  // namespace dorvane

int main(int argc, char** argv) {
  return dorvane::Run(argc, argv);
}
