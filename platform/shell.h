#pragma once

#include <string>

// The desktop shell: the wallpaper, the start-up folder and its shortcut, and opening addresses.
// One implementation per system (shell_win32.cpp, shell_linux.cpp); tests put a recording shell in
// place of the real one with SetShell.
namespace dorvane::platform {

class Shell {
 public:
  virtual ~Shell() = default;

  // Makes `path` the current user's desktop wallpaper, records it in the user's profile and
  // announces the change. `path` is handed on unchanged. Callers ignore the outcome.
  virtual void SetDesktopWallpaper(const std::string& path) = 0;

  // The folder registered for the shell folder `name` ("Startup"), or "" when it is not known.
  // Throws dorvane::Error when the registration exists but cannot be read as text.
  virtual std::string ShellFolder(const std::string& name) = 0;

  // The file name of the start-up shortcut in the "Startup" folder.
  virtual std::string AutoStartLinkName() = 0;

  // Writes the start-up shortcut at `link_path`: it starts `target` with `arguments` in
  // `working_dir`. Throws dorvane::Error when the system cannot make a shortcut at all. A failed
  // save is not reported on Windows; on Linux it throws dorvane::Error too, as does a path the
  // entry cannot hold.
  virtual void WriteAutoStartLink(const std::string& link_path, const std::string& target,
                                  const std::string& arguments, const std::string& working_dir) = 0;

  // Opens an address (mailto: or web) with the program the user registered for it.
  virtual void OpenAddress(const std::string& address) = 0;
};

// The shell in use: the system's own unless a test replaced it.
Shell& CurrentShell();

// Replaces the shell in use (nullptr restores the system's own); for tests.
void SetShell(Shell* shell);

// The system's own shell.
Shell& SystemShell();

}  // namespace dorvane::platform

namespace dorvane::platform {

// Prepares the main thread for the shell's objects for its lifetime (on Windows a single-threaded
// COM apartment, released at the end only when it was entered).
class ShellSession {
 public:
  ShellSession();
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;
  ~ShellSession();

 private:
  [[maybe_unused]] bool entered_ = false;
};

}  // namespace dorvane::platform
