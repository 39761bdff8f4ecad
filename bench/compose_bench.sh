#!/usr/bin/env bash
# Composing the picture of two 4K monitors side by side from two 6000 x 4000 JPEGs, each filling
# its monitor, against ImageMagick doing the same crop and scale in one run (see compose_bench.py):
#   bench/compose_bench.sh [--driver PATH] [--runs 5] [--monitor 3840x2160] [--keep DIR]
# Builds the release driver in build/bench-driver when none is given and it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
driver=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --driver) driver=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
if [ -z "$driver" ]; then
  driver=build/bench-driver/compose_driver
  if [ ! -x "$driver" ]; then
    cmake -S bench -B build/bench-driver -G Ninja >/dev/null
    cmake --build build/bench-driver -j2 --target compose_driver >/dev/null
  fi
fi
exec python3 bench/compose_bench.py --driver "$driver" "${args[@]}"
