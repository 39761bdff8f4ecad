#include "app/program_body.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/unattended_action.h"
#include "base/errors.h"
#include "core/command_line.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "platform/program.h"
#include "shell/system_shell.h"
#include "ui/error_window.h"
#include "ui/framework/application.h"
#include "ui/framework/backend/backend.h"
#include "ui/framework/reports.h"
#include "ui/main_window.h"

namespace dorvane {
namespace {

constexpr int kStartupErrorCode = 217;
constexpr int kUnhandledErrorCode = 1;
// A failure reported where nobody can answer (standard error): whoever started the run learns of
// it from the exit code.
constexpr int kUnseenFailureCode = 1;

// Set (to anything but empty) by whoever starts the program where nobody watches, such as the
// timed rotation's service unit: every report goes to standard error and nothing waits for a click,
// even where a display answers.
constexpr const char* kUnattendedVariable = "DORVANE_UNATTENDED";

// Why no window can be shown, empty when one can.
std::string WindowlessReason() {
  return ui::backend::CurrentBackend().WindowlessReason();
}

// Shows a failure of an unattended mode in the error window; returns the exit code the run ends
// with: 0 once the user closed the window, 1 when the report went to standard error instead.
int ShowErrorWindow(ui::Application& application, const std::string& text) {
  application.CreateForm<ui::ErrorWindow>()->SetErrorText(text);
  return WindowlessReason().empty() ? 0 : kUnseenFailureCode;
}

// What --help and --version tell: on standard output where a terminal asked, in a box on
// Windows, whose windowed program has no standard output to print to.
void ShowText(ui::Application& application, const std::string& text) {
#ifdef _WIN32
  application.MessageBox(text, application.Title(), ui::MessageButtons::kOk);
#else
  static_cast<void>(application);
  std::fputs(text.c_str(), stdout);
#endif
}

}  // namespace

namespace {

// Initialises the application under the title of `program_path`, lets `work` do its part and runs
// the message loop while a window is open, unless `work` cleared its `run_loop`. Returns `work`'s
// exit code, or 1 when a failure escaped.
int WithApplication(const std::string& program_path,
                    const std::function<int(ui::Application&, bool& run_loop)>& work) {
  ui::Application& application = ui::Application::Instance();
  // The report of a failure that escaped; the forms go while the window system is still there.
  auto unhandled = [&application](const std::string& class_name, const std::string& message) {
    ui::ShowUnhandledError(class_name, message);
    application.Reset();
    return kUnhandledErrorCode;
  };
  try {
    const shell::ShellSession shell_session;
    application.Initialize(TitleFromProgramPath(program_path));
    bool run_loop = true;
    const int exit_code = work(application, run_loop);
    if (run_loop) application.Run();
    return exit_code;
  } catch (const Error& error) {
    return unhandled(error.ClassName(), error.what());
  } catch (const std::exception& error) {
    return unhandled("Exception", error.what());
  }
}

// Whoever starts the program where nobody watches says so: every report goes to standard error.
void HonourUnattended() {
  if (const char* unattended = std::getenv(kUnattendedVariable); unattended && *unattended) {
    ui::backend::ReportOnStandardError(std::string(kUnattendedVariable) +
                                       " is set: nobody watches this run");
  }
}

}  // namespace

int RunProgramBody(StartupState& state) {
  return WithApplication(
      state.program_path, [&state](ui::Application& application, bool& run_loop) {
        if (IsUnattendedMode(state.run_mode)) {
          const std::string text = RunUnattendedAction(state);
          return text.empty() ? 0 : ShowErrorWindow(application, text);
        }
        switch (state.run_mode) {
          case RunMode::kInteractive:
            // Without a window to answer, the main window's texts would scroll past as a report.
            if (const std::string reason = WindowlessReason(); !reason.empty()) {
              application.MessageBox("the main window cannot open: " + reason, application.Title(),
                                     ui::MessageButtons::kOk, ui::MessageIcon::kError);
              run_loop = false;
              return kUnseenFailureCode;
            }
            application.SetTitle("Dorvane");
            application.CreateForm<ui::MainWindow>(state.settings);
            break;
          case RunMode::kHelp:
            ShowText(application, HelpText());
            break;
          case RunMode::kVersion:
            ShowText(application, VersionText());
            break;
          default:
            break;
        }
        return 0;
      });
}

int ShowFailureOfRun(const std::string& program_path, const std::string& text) {
  HonourUnattended();
  return WithApplication(program_path, [&text](ui::Application& application, bool&) {
    return ShowErrorWindow(application, text);
  });
}

int ShowUnhandledFailureOfRun(const std::string& program_path, const std::string& class_name,
                              const std::string& message) {
  HonourUnattended();
  return WithApplication(program_path, [&](ui::Application& application, bool& run_loop) {
    ui::ShowUnhandledError(class_name, message);
    application.Reset();
    run_loop = false;
    return kUnhandledErrorCode;
  });
}

int RunProgram(int argc, char** argv) {
  return RunProgram(ProgramArguments(argc, argv));
}

int RunProgram(std::vector<std::string> arguments) {
  HonourUnattended();
  // --verbose, anywhere, asks which desktop mechanism set the picture; it names no file.
  if (const auto verbose = std::find(arguments.begin(), arguments.end(), "--verbose");
      verbose != arguments.end()) {
    arguments.erase(verbose);
    shell::ReportWallpaperMechanisms(true);
  }
  StartupState state;
  try {
    state = Startup(arguments, platform::ProgramFilePath().value_or(std::string()),
                    platform::ClockSeed());
  } catch (const std::exception&) {
    // The report names where start-up failed, not why, as a run-time error report does.
    ui::ShowStartupError(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Startup) & 0xFFFFFFFFu));
    return kStartupErrorCode;
  }
  return RunProgramBody(state);
}

}  // namespace dorvane
