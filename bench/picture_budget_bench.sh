#!/usr/bin/env bash
# Hostile pictures against the picture budget, on Linux and under Wine (see picture_budget_bench.py):
#   bench/picture_budget_bench.sh [--scans 100,1000,10000]
# Builds the release drivers in build/bench-preview and build/bench-win when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

driver=build/bench-preview/photo_driver
if [ ! -x "$driver" ]; then
  cmake -S bench/preview -B build/bench-preview -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench-preview -j2 --target photo_driver >/dev/null
fi
wine_driver=build/bench-win/photo_driver.exe
if [ ! -f "$wine_driver" ]; then
  cmake -S bench/preview -B build/bench-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    --toolchain "$PWD/cmake/toolchain-mingw64-x86_64.cmake" >/dev/null
  cmake --build build/bench-win -j2 --target photo_driver >/dev/null
fi
exec python3 bench/picture_budget_bench.py --driver "$driver" --wine "$wine_driver" "$@"
