// Drives the start-up shortcut operations of the program from the command line, for the
// end-to-end test of the shortcut:
//   autostart_probe enable | disable | exists | path
// "exists" prints "yes" or "no", "path" the shortcut's path. An error that the operations raise
// is printed to standard error and gives exit code 2; a wrong command gives 3.
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "core/autostart.h"
#include "shell/system_shell.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: autostart_probe enable|disable|exists|path\n", stderr);
    return 3;
  }
  const std::string command = argv[1];
  const dorvane::shell::ShellSession session;
  try {
    if (command == "enable") {
      dorvane::SetAutoStart(true);
    } else if (command == "disable") {
      dorvane::SetAutoStart(false);
    } else if (command == "exists") {
      std::puts(dorvane::AutoStartLinkExists() ? "yes" : "no");
    } else if (command == "path") {
      std::puts(dorvane::AutoStartLinkPath().c_str());
    } else {
      std::fprintf(stderr, "unknown command: %s\n", command.c_str());
      return 3;
    }
  } catch (const dorvane::Error& error) {
    std::fprintf(stderr, "%s: %s\n", error.ClassName().c_str(), error.what());
    return 2;
  }
  return 0;
}
