#!/usr/bin/env bash
# The preview and the main window against their peers, in one run (see preview_bench.py):
#   bench/preview_bench.sh [--runs N] [--redraws N] [--files N]
# Builds the release driver in build/bench-preview when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x /usr/bin/time ] || ! command -v convert >/dev/null; then
  scripts/setup.sh
fi
driver=build/bench-preview/preview_driver
first_driver=build/bench-preview/preview_first_driver
if [ ! -x "$driver" ] || [ ! -x "$first_driver" ]; then
  cmake -S bench/preview -B build/bench-preview -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench-preview -j2 --target preview_driver preview_first_driver >/dev/null
fi
exec python3 bench/preview_bench.py --driver "$driver" --first-driver "$first_driver" "$@"
