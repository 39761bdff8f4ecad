#!/usr/bin/env bash
# Times one rotation (`dorvane AUTO`) against `ls -1` on directories of 100, 1,000, 10,000 and
# 100,000 bitmaps, in the same run, and prints the medians of processor time, wall time and peak
# memory, their ratios with the targets beside them, and the growth.
#
#   bench/rotation_bench.sh [--program PATH] [--driver] [--runs N] [--sizes 100,1000,10000,100000]
#
# The program is the release build (build/bench-release/app/dorvane and its modules, built when
# missing). With --driver, or when the program cannot be built, a driver that runs start-up and the
# rotation without the windows stands in for it. Targets: at every size no more processor time
# than ls and no more than 1.5 times its memory; 0.8 times its processor time at 100,000 files;
# time growing no faster than n log n.
set -euo pipefail
cd "$(dirname "$0")/.."

program=""
use_driver=0
pass=()
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program="$2"; shift 2 ;;
    --driver) use_driver=1; shift ;;
    *) pass+=("$1"); shift ;;
  esac
done

if [ ! -x /usr/bin/time ]; then
  scripts/setup.sh
fi

if [ -z "$program" ] && [ "$use_driver" -eq 0 ]; then
  if [ ! -x build/bench-release/app/dorvane ]; then
    if cmake --preset linux-release -B build/bench-release >/dev/null &&
       cmake --build build/bench-release -j2 --target dorvane >/dev/null; then
      :
    else
      echo "The release program did not build; timing the rotation driver instead." >&2
      use_driver=1
    fi
  fi
  [ "$use_driver" -eq 0 ] && program=build/bench-release/app/dorvane
fi
if [ -z "$program" ]; then
  cmake -S bench -B build/bench-driver -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/bench-driver -j2 --target rotation_driver >/dev/null
  program=build/bench-driver/rotation_driver
fi

echo "program: $program"
exec python3 bench/rotation_bench.py --program "$program" "${pass[@]}"
