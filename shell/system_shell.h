#pragma once

#include "shell/shell.h"

// The system's own shell, from the library dorvane_shell: what the program, the shell's tests and
// probes link; core and the tests of the portable code do without it.
namespace dorvane::shell {

// The system's own shell.
Shell& SystemShell();

// Has each wallpaper change say on standard error which of the desktop's mechanisms set the
// picture and why the others were passed over (--verbose; DORVANE_VERBOSE does the same). Windows
// has one mechanism and says nothing.
void ReportWallpaperMechanisms(bool report);

// Installs the system's shell for its lifetime, unless a shell (a test's) is already in place, and
// prepares the main thread for the shell's objects (on Windows a single-threaded COM apartment,
// released at the end only when it was entered).
class ShellSession {
 public:
  ShellSession();
  ShellSession(const ShellSession&) = delete;
  ShellSession& operator=(const ShellSession&) = delete;
  ~ShellSession();

 private:
  // The system's preparation of the thread, and its release when EnterThread reported it entered.
  static bool EnterThread();
  static void LeaveThread();

  bool entered_ = false;
  bool installed_ = false;
};

}  // namespace dorvane::shell
