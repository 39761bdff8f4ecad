#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/options.h"
#include "tests/support/program_dir.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/framework/headless.h"
#include "ui/framework/backend/null/null_backend.h"
#include "ui/framework/control.h"
#include "ui/main_window.h"

namespace dorvane::test {

// A bitmap file of w x h pixels of one colour (0xRRGGBB), 24 bits, bottom-up rows.
std::string BitmapFile(int32_t w, int32_t h, uint32_t rgb = 0x336699);

// The process's current directory moved to `dir` for the object's lifetime.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& dir) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// A headless application with the program's folder, the Startup folder and the pictures in
// temporary folders, a shell that records instead of touching the desktop, and the settings the
// main window is given: empty, saved in the program's folder.
class WindowTest : public Headless {
 protected:
  WindowTest() { shell.startup_folder = startup.Path(); }

  // Creates the main window on `settings`, as the program does for its interactive run.
  ui::MainWindow& OpenMainWindow();
  // Path of the start-up shortcut in the temporary Startup folder.
  std::string LinkPath() const;
  // Directory as the directory list names it: no trailing separator.
  static std::string NoSeparator(const std::string& dir);
  // The messages of the boxes shown so far, in order, and forgets them.
  std::vector<std::string> TakeMessages();

  ProgramDir program;
  TempDir startup;
  TempDir pictures;
  RecordingShell shell;
  Settings settings{program.SettingsPath(), {}};
};

}  // namespace dorvane::test
