/*
 * Builds the start-up shortcut's path from the shell's "Startup" folder and the shell's link name,
 * and creates or deletes that shortcut through the current shell. Each shell failure becomes an
 * Error whose type name follows the failure's kind. Every public call reaches CurrentShell, so
 * each throws when no shell session is in place.
 */
#include "core/autostart.h"

#include <utility>

#include "base/errors.h"
#include "base/path.h"
#include "core/current_shell.h"
#include "platform/filesystem.h"

namespace dorvane {
namespace {

// The error a shortcut the shell could not write raises, by the kind of its failure.
Error LinkError(const Failure& failure, const std::string& link_path) {
  // Kinds not named here fall to the last case, which reports the link path.
  switch (failure.kind) {
    case FailureKind::kUnavailable:
      return Error("EOleSysError", failure.reason);
    case FailureKind::kUnsupported:
      return Error("EIntfCastError", "Interface not supported");
    case FailureKind::kInvalidData:
      return Error("EInOutError", "The program's path cannot be written into " + link_path);
    default:
      return Error("EInOutError", "Unable to write to " + link_path);
  }
}

}  // namespace

std::string GetShellFolder(const std::string& name) {
  Result<std::string> folder = CurrentShell().ShellFolder(name);
  // A folder the shell cannot give raises Error instead of yielding an empty path.
  if (!folder) throw Error("ERegistryException", "Invalid data type for '" + name + "'");
  return std::move(*folder);
}

std::string AutoStartLinkPath() {
  return GetShellFolder("Startup") + kPathSeparator + CurrentShell().AutoStartLinkName();
}

bool AutoStartLinkExists() {
  return platform::FileExists(AutoStartLinkPath());
}

void SetAutoStart(bool enable) {
  const std::string link_path = AutoStartLinkPath();
  if (enable) {
    // An unknown program path is passed on as an empty target.
    const std::string program = platform::ProgramFilePath().value_or(std::string());
    const Result<void> written =
        CurrentShell().WriteAutoStartLink(link_path, program, "AUTO", DirectoryPart(program));
    if (!written) throw LinkError(written.failure(), link_path);
  } else if (AutoStartLinkExists()) {
    IgnoreFailure(platform::DeleteFileAt(link_path),
                  "a shortcut left behind is not reported; the next start shows it checked");
  }
}

}  // namespace dorvane
