#include "shell/shell.h"

#include "base/errors.h"

namespace dorvane::shell {
namespace {
Shell* installed = nullptr;
}  // namespace

Shell* InstalledShell() {
  return installed;
}

Shell& CurrentShell() {
  if (installed == nullptr) {
    throw Error("EInvalidOperation",
                "No desktop shell is in place: the program installs one with "
                "a shell session before it sets a wallpaper or a shortcut");
  }
  return *installed;
}

void SetShell(Shell* shell) {
  installed = shell;
}

}  // namespace dorvane::shell
