#!/usr/bin/env bash
# The first preview of a large JPEG against ImageMagick and djpeg, in one run (see
# photo_preview_bench.py):
#   bench/photo_preview_bench.sh [--runs N] [--size 8000x6000] [--box 1024x768]
# Builds the release driver in build/bench-preview when it is missing: the one that decodes JPEGs
# alone, through the program's JPEG decoder, without the toolkit the other kinds need.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x /usr/bin/time ] || ! command -v convert >/dev/null || ! command -v djpeg >/dev/null; then
  scripts/setup.sh
fi
driver=build/bench-preview/jpeg_photo_driver
if [ ! -x "$driver" ]; then
  cmake -S bench/preview -B build/bench-preview -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench-preview -j2 --target jpeg_photo_driver >/dev/null
fi
exec python3 bench/photo_preview_bench.py --driver "$driver" "$@"
