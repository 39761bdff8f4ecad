/*
 * Hands out the installed shell and turns its absence into an Error, so callers never receive a
 * null shell.
 */
#include "core/current_shell.h"

#include "base/errors.h"

namespace dorvane {

shell::Shell& CurrentShell() {
  shell::Shell* const installed = shell::InstalledShell();
  if (installed == nullptr) {
    throw Error("EInvalidOperation",
                "No desktop shell is in place: the program installs one with "
                "a shell session before it sets a wallpaper or a shortcut");
  }
  return *installed;
}

}  // namespace dorvane
