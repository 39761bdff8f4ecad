#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "ui/framework/backend/null/null_backend.h"
#include "tests/ui/framework/headless.h"
#include "tests/support/program_dir.h"
#include "tests/support/recording_shell.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/control.h"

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
// temporary folders, and a shell that records instead of touching the desktop.
class WindowTest : public Headless {
 protected:
  WindowTest() { shell.startup_folder = startup.Path(); }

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
};

}  // namespace dorvane::test
