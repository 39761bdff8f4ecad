// The first preview alone, for bench/preview_bench.sh: preview_first_driver FILE reads FILE and
// draws its first preview into the 437 x 312 box of the designed window. It links the picture's
// code as the program does, with the photo decoders left to their module and no window system:
// what the preview costs in a program that is already running, plus a process's own start, as
// `cat` has one.
#include <cstdio>
#include <exception>

#include "bench/preview_first.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: preview_first_driver FILE\n", stderr);
    return 2;
  }
  try {
    return dorvane::bench::First(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
