/*
 * Holds the installed shell in one pointer that SetShell overwrites and InstalledShell reads.
 */
#include "shell/shell.h"

namespace dorvane::shell {
namespace {
Shell* installed = nullptr;
}  // namespace

Shell* InstalledShell() {
  return installed;
}

void SetShell(Shell* shell) {
  installed = shell;
}

}  // namespace dorvane::shell
