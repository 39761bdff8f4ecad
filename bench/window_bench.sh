#!/usr/bin/env bash
# The main window's start, from the program's start until the window is on the screen with the
# current wallpaper previewed, over 10,000 pictures against a folder of that picture alone, seen
# from outside the program on an X server of the bench's own (see window_bench.py):
#   bench/window_bench.sh [--program PATH] [--runs N] [--files 10000] [--display :89]
#
# The program is the release build (build/bench-release/app/dorvane and its modules) and the
# watcher build/bench-window/window_watch, each built when missing. Target: no more than 1.5 times
# the folder of one picture.
set -euo pipefail
cd "$(dirname "$0")/.."

program=""
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    *) pass+=("$1"); shift ;;
  esac
done

if [ ! -x /usr/bin/Xvfb ] || ! command -v convert >/dev/null ||
   [ ! -f /usr/include/X11/extensions/Xdamage.h ]; then
  scripts/setup.sh
fi
if [ -z "$program" ]; then
  program=build/bench-release/app/dorvane
  if [ ! -x "$program" ] || [ ! -f build/bench-release/app/dorvane-modules/qt-windows.so ]; then
    # The whole build: the window comes in a module of its own.
    cmake --preset linux-release -B build/bench-release >/dev/null
    cmake --build build/bench-release -j2 >/dev/null
  fi
fi
watch=build/bench-window/window_watch
if [ ! -x "$watch" ]; then
  cmake -S bench/window -B build/bench-window -G Ninja >/dev/null
  cmake --build build/bench-window -j2 >/dev/null
fi

echo "program: $program"
exec python3 bench/window_bench.py --program "$program" --watch "$watch" "${pass[@]}"
