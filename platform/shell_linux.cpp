#include <cstdio>

#include "platform/shell.h"

namespace dorvane::platform {
namespace {

class LinuxShell final : public Shell {
 public:
  void SetDesktopWallpaper(const std::string&) override {
    std::fputs("dorvane: no way to set the wallpaper in this session\n", stderr);
  }
  std::string ShellFolder(const std::string&) override { return std::string(); }
  std::string AutoStartLinkName() override { return "Dorvane AUTO mode.desktop"; }
  void WriteAutoStartLink(const std::string&, const std::string&, const std::string&,
                          const std::string&) override {}
  void OpenAddress(const std::string&) override {}
};

}  // namespace

Shell& SystemShell() {
  static LinuxShell shell;
  return shell;
}

}  // namespace dorvane::platform

namespace dorvane::platform {
// Nothing to prepare on Linux.
ShellSession::ShellSession() = default;
ShellSession::~ShellSession() = default;
}  // namespace dorvane::platform
