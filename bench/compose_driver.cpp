// Composes one picture of monitors side by side, each filled from its own picture, and writes it
// to the cache folder as the desktops that show one picture over all monitors get it:
//   compose_driver WIDTHxHEIGHT PICTURE [PICTURE...]
// One monitor of WIDTH x HEIGHT per picture, left to right. Prints the composed file's path.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/composed_wallpaper.h"

int main(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 ||
      height <= 0) {
    std::fputs("usage: compose_driver WIDTHxHEIGHT PICTURE [PICTURE...]\n", stderr);
    return 2;
  }
  std::vector<dorvane::shell::Monitor> monitors;
  dorvane::shell::WallpaperLayout layout{dorvane::Fit::kFill, {}};
  for (int i = 2; i < argc; ++i) {
    const std::string name = "M" + std::to_string(i - 1);
    monitors.push_back({name, {(i - 2) * width, 0, width, height}, {width, height}});
    layout.pictures.push_back({name, argv[i]});
  }
  const dorvane::Rect box = dorvane::shell::DesktopBox(monitors);
  const dorvane::Result<std::string> written = dorvane::shell::WriteComposed(
      dorvane::shell::DesktopParts(monitors, layout), {box, {box.width, box.height}}, "bench");
  if (!written) {
    std::fprintf(stderr, "refused: %s\n", written.failure().Describe().c_str());
    return 3;
  }
  std::printf("%s\n", written->c_str());
  return 0;
}
