#include "app/program_body.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/command_line.h"
#include "core/rotation.h"
#include "core/rotation_actions.h"
#include "core/startup.h"
#include "core/wallpaper.h"
#include "dorvane_version.h"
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

int RunProgramBody(StartupState& state) {
  ui::Application& application = ui::Application::Instance();
  // The report of a failure that escaped; the forms go while the window system is still there.
  auto unhandled = [&application](const std::string& class_name, const std::string& message) {
    ui::ShowUnhandledError(class_name, message);
    application.Reset();
    return kUnhandledErrorCode;
  };
  int exit_code = 0;
  try {
    const shell::ShellSession shell_session;
    application.Initialize(TitleFromProgramPath(state.program_path));
    switch (state.run_mode) {
      case RunMode::kInteractive:
        // Without a window to answer, the main window's texts would scroll past as a report.
        if (const std::string reason = WindowlessReason(); !reason.empty()) {
          application.MessageBox("the main window cannot open: " + reason, application.Title(),
                                 ui::MessageButtons::kOk, ui::MessageIcon::kError);
          return kUnseenFailureCode;
        }
        application.SetTitle("Dorvane");
        application.CreateForm<ui::MainWindow>(state.settings);
        break;
      case RunMode::kAuto:
        if (std::string text = AutoChangeWallpaper(state.settings, state.random); !text.empty()) {
          exit_code = ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kNext:
        if (std::string text = NextWallpaper(state.settings, state.random); !text.empty()) {
          exit_code = ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kPrevious:
        if (std::string text = GoBack(state.settings); !text.empty()) {
          exit_code = ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kHide:
        if (std::string text = HideCurrent(state.settings, state.random); !text.empty()) {
          exit_code = ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kHelp:
        ShowText(application, HelpText());
        break;
      case RunMode::kVersion:
        ShowText(application, std::string("Dorvane ") + DORVANE_VERSION + "\n");
        break;
      case RunMode::kSetFile:
        if (std::string text = SetWallpaper(state.set_file_path, state.settings.options.fit);
            !text.empty()) {
          exit_code = ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kNone:
        break;
    }
    application.Run();
  } catch (const Error& error) {
    return unhandled(error.ClassName(), error.what());
  } catch (const std::exception& error) {
    return unhandled("Exception", error.what());
  }
  return exit_code;
}

int RunProgram(int argc, char** argv) {
  if (const char* unattended = std::getenv(kUnattendedVariable); unattended && *unattended) {
    ui::backend::ReportOnStandardError(std::string(kUnattendedVariable) +
                                       " is set: nobody watches this run");
  }
  std::vector<std::string> arguments = ProgramArguments(argc, argv);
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
