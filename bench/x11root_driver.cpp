// Sets the X root window's background from one picture, as `dorvane PATH` does on a bare X server,
// without the rest of the program: it lets that path's memory and time be measured on their own.
#include <cstdio>

#include "shell/linux/wallpaper.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: x11root_driver PICTURE\n", stderr);
    return 2;
  }
  const dorvane::Result<void> set =
      dorvane::shell::linux_desktop::SetWallpaperX11Root({dorvane::Fit::kDesktop, {{"", argv[1]}}});
  if (!set) {
    std::fprintf(stderr, "refused: %s\n", set.failure().Describe().c_str());
    return 3;
  }
  return 0;
}
