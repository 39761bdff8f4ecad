#include "core/autostart.h"

#include "base/path.h"
#include "core/startup.h"
#include "platform/filesystem.h"
#include "platform/shell.h"

namespace dorvane {

std::string GetShellFolder(const std::string& name) {
  return platform::CurrentShell().ShellFolder(name);
}

std::string AutoStartLinkPath() {
  return GetShellFolder("Startup") + kPathSeparator + platform::CurrentShell().AutoStartLinkName();
}

bool AutoStartLinkExists() {
  return platform::FileExists(AutoStartLinkPath());
}

void SetAutoStart(bool enable) {
  const std::string link_path = AutoStartLinkPath();
  if (enable) {
    const std::string program = platform::ProgramFilePath();
    platform::CurrentShell().WriteAutoStartLink(link_path, program, "AUTO", DirectoryPart(program));
  } else if (AutoStartLinkExists()) {
    platform::DeleteFileAt(link_path);
  }
}

}  // namespace dorvane
