// Drives the Windows shell's monitors and layouts from the command line, for the end-to-end tests
// of several monitors:
//   layout_probe monitors                  one line a monitor: NAME|LEFT,TOP|WxH|pixels WxH
//   layout_probe show FIT [MONITOR=]PATH...  shows the pictures (one for all, or per monitor)
// FIT is desktop, fill, fit, stretch, center, tile or span. A failure is printed to standard
// error and gives exit code 2; a wrong command gives 3.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "shell/system_shell.h"

namespace {

using dorvane::Fit;
using dorvane::shell::Monitor;
using dorvane::shell::SystemShell;
using dorvane::shell::WallpaperLayout;

constexpr std::pair<std::string_view, Fit> kFits[] = {
    {"desktop", Fit::kDesktop}, {"fill", Fit::kFill},     {"fit", Fit::kFit},
    {"stretch", Fit::kStretch}, {"center", Fit::kCenter}, {"tile", Fit::kTile},
    {"span", Fit::kSpan}};

int Usage() {
  std::fputs("usage: layout_probe monitors | show FIT [MONITOR=]PATH...\n", stderr);
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const dorvane::shell::ShellSession session;
  if (command == "monitors" && argc == 2) {
    const auto monitors = SystemShell().Monitors();
    if (!monitors) {
      std::fprintf(stderr, "%s\n", monitors.failure().Describe().c_str());
      return 2;
    }
    for (const Monitor& m : *monitors) {
      std::printf("%s|%d,%d|%dx%d|pixels %dx%d\n", m.name.c_str(), m.bounds.left, m.bounds.top,
                  m.bounds.width, m.bounds.height, m.pixels.width, m.pixels.height);
    }
    return 0;
  }
  if (command != "show" || argc < 4) return Usage();
  WallpaperLayout layout;
  const std::string_view fit = argv[2];
  bool known = false;
  for (const auto& [name, value] : kFits) {
    if (name == fit) {
      layout.fit = value;
      known = true;
    }
  }
  if (!known) return Usage();
  for (int i = 3; i < argc; ++i) {
    // A Windows path holds no "=", a monitor's device name no ":".
    const std::string arg = argv[i];
    const std::size_t equals = arg.find('=');
    if (equals == std::string::npos) {
      layout.pictures.push_back({"", arg});
    } else {
      layout.pictures.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
    }
  }
  const auto shown = SystemShell().SetWallpaperLayout(layout);
  if (!shown) {
    std::fprintf(stderr, "%s\n", shown.failure().Describe().c_str());
    return 2;
  }
  return 0;
}
