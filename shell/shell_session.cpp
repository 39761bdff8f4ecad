/*
 * Installs the system shell only when none is in place, and removes it later only if it did so and
 * the shell is still installed.
 */
#include "shell/system_shell.h"

namespace dorvane::shell {

ShellSession::ShellSession() : entered_(EnterThread()) {
  if (InstalledShell() == nullptr) {
    SetShell(&SystemShell());
    installed_ = true;
  }
}

ShellSession::~ShellSession() {
  if (installed_ && InstalledShell() == &SystemShell()) SetShell(nullptr);
  if (entered_) LeaveThread();
}

}  // namespace dorvane::shell
