/*
 * Keeps the shell SetShell installed; InstalledShell gives it back, null until one is set.
 */
#include "platform/shell.h"

namespace dorvane::platform {
namespace {
Shell* installed = nullptr;
}  // namespace

Shell* InstalledShell() {
  return installed;
}

void SetShell(Shell* shell) {
  installed = shell;
}

}  // namespace dorvane::platform
