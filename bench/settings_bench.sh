#!/usr/bin/env bash
# Times `dorvane AUTO` with settings files of 16 and 64 MiB against `cat` of the same file, in the
# same run, and prints wall and processor time, peak memory, their ratios and the growth.
#
#   bench/settings_bench.sh [--program PATH] [--runs N] [--sizes 16,64]
#
# The program is the linux-release build (build/linux-release/app/dorvane, built when missing).
# Target: time and memory grow in proportion to the file; memory stays within a few copies of it.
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

if [ ! -x /usr/bin/time ]; then
  scripts/setup.sh
fi
if [ -z "$program" ]; then
  program=build/linux-release/app/dorvane
  if [ ! -x "$program" ]; then
    cmake --preset linux-release >/dev/null
    cmake --build --preset linux-release -j2 --target dorvane >/dev/null
  fi
fi

echo "program: $program"
exec python3 bench/settings_bench.py --program "$program" "${pass[@]}"
