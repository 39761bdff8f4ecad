/*
 * Gives the installed desktop shell to its callers, throwing Error when none is installed.
 */
#include "core/shell_in_use.h"

#include "base/errors.h"

namespace dorvane {

platform::Shell& CurrentShell() {
  platform::Shell* shell = platform::InstalledShell();
  if (shell == nullptr) {
    throw Error("EInvalidOperation",
                "No desktop shell is in place: the program installs one with "
                "a shell session before it sets a wallpaper or a shortcut");
  }
  return *shell;
}

}  // namespace dorvane
