#include "app/program_body.h"

#include <cstdint>
#include <exception>

#include "base/errors.h"
#include "core/command_line.h"
#include "core/rotation.h"
#include "core/startup.h"
#include "core/wallpaper.h"
#include "platform/filesystem.h"
#include "platform/program.h"
#include "shell/system_shell.h"
#include "ui/error_window.h"
#include "ui/framework/application.h"
#include "ui/framework/reports.h"
#include "ui/main_window.h"

namespace dorvane {
namespace {

constexpr int kStartupErrorCode = 217;
constexpr int kUnhandledErrorCode = 1;

void ShowErrorWindow(ui::Application& application, const std::string& text) {
  application.CreateForm<ui::ErrorWindow>()->SetErrorText(text);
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
  try {
    const shell::ShellSession shell_session;
    application.Initialize(TitleFromProgramPath(state.program_path));
    switch (state.run_mode) {
      case RunMode::kInteractive:
        application.SetTitle("Dorvane");
        application.CreateForm<ui::MainWindow>(state.settings);
        break;
      case RunMode::kAuto:
        if (std::string text = AutoChangeWallpaper(state.settings, state.random); !text.empty()) {
          ShowErrorWindow(application, text);
        }
        break;
      case RunMode::kSetFile:
        if (std::string text = SetWallpaper(state.set_file_path); !text.empty()) {
          ShowErrorWindow(application, text);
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
  return 0;
}

int RunProgram(int argc, char** argv) {
  StartupState state;
  try {
    state = Startup(ProgramArguments(argc, argv),
                    platform::ProgramFilePath().value_or(std::string()), platform::ClockSeed());
  } catch (const std::exception&) {
    // The report names where start-up failed, not why, as a run-time error report does.
    ui::ShowStartupError(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&Startup) & 0xFFFFFFFFu));
    return kStartupErrorCode;
  }
  return RunProgramBody(state);
}

}  // namespace dorvane
