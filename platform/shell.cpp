#include "platform/shell.h"

namespace dorvane::platform {
namespace {
Shell* replacement = nullptr;
}  // namespace

Shell& CurrentShell() {
  return replacement != nullptr ? *replacement : SystemShell();
}

void SetShell(Shell* shell) {
  replacement = shell;
}

}  // namespace dorvane::platform
