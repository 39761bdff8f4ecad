#!/usr/bin/env bash
# Peak memory and processor time of setting the bare X root window's background from pictures that
# claim far more pixels than their files hold (see make_budget_pictures.py), the 64-byte run-length
# bitmaps of 16384 x 16384 (see preview_bench.py), plus a large real photo, on an X server of its
# own:
#   bench/x11root_bench.sh [--driver PATH] [--preview PATH] [--screen 1920x1080] [--display :93]
#                          [--keep DIR]
# Builds the release driver in build/bench-driver when none is given and it is missing. With the
# preview driver (bench/preview, build/bench-preview/preview_driver when it is there), the
# run-length bitmaps' previews are measured too: the root window may take no more than they do.
set -euo pipefail
cd "$(dirname "$0")/.."
driver="" preview=build/bench-preview/preview_driver screen=1920x1080 display=:93 folder=""
while [ $# -gt 0 ]; do
  case "$1" in
    --driver) driver=$2; shift 2 ;;
    --preview) preview=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --keep) folder=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$driver" ]; then
  driver=build/bench-driver/x11root_driver
  if [ ! -x "$driver" ]; then
    cmake -S bench -B build/bench-driver -G Ninja >/dev/null
    cmake --build build/bench-driver -j2 --target x11root_driver >/dev/null
  fi
fi
if [ -z "$folder" ]; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"; kill "$server" 2>/dev/null || true' EXIT
else
  trap 'kill "$server" 2>/dev/null || true' EXIT
fi
[ -f "$folder/zeros.png" ] || python3 tests/shell/linux/make_budget_pictures.py "$folder"
[ -f "$folder/rle8.bmp" ] || python3 -c "import sys; sys.path.insert(0, 'bench')
import preview_bench
preview_bench.run_length_bomb('$folder/rle8.bmp', 8)
preview_bench.run_length_bomb('$folder/rle4.bmp', 4)"
[ -f "$folder/photo.jpg" ] || convert -size 6000x4000 gradient:red-blue -quality 90 "$folder/photo.jpg"

Xvfb "$display" -screen 0 "${screen}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
server=$!
for _ in $(seq 600); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display

# measure COMMAND...: "PEAK_KIB CPU_S WALL STATUS" of one run.
measure() {
  local status=0
  /usr/bin/time -v -o "$folder/time.txt" "$@" >/dev/null 2>"$folder/err.txt" || status=$?
  local rss user sys wall
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$folder/time.txt")
  user=$(sed -n 's/.*User time (seconds): //p' "$folder/time.txt")
  sys=$(sed -n 's/.*System time (seconds): //p' "$folder/time.txt")
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$folder/time.txt")
  echo "$rss $(echo "$user + $sys" | bc) $wall $status"
}

printf '%-14s %10s %12s %10s %9s  %s\n' file bytes "peak RSS" "cpu s" "wall s" result
declare -A root_peak
for name in screen.gif zeros.png truncated.jpg zeros.tif rle8.bmp rle4.bmp photo.jpg; do
  file=$folder/$name
  read -r rss cpu wall status <<<"$(measure "$driver" "$file")"
  root_peak[$name]=$rss
  result="set"
  [ "$status" -eq 0 ] || result="exit $status: $(head -c 120 "$folder/err.txt" | tr '\n' ' ')"
  printf '%-14s %10s %9s MiB %10s %9s  %s\n' "$name" "$(stat -c %s "$file")" \
    "$((rss / 1024))" "$cpu" "$wall" "$result"
done

if [ -x "$preview" ]; then
  met=yes
  for name in rle8.bmp rle4.bmp; do
    read -r rss cpu wall status <<<"$(measure "$preview" first "$folder/$name")"
    printf '%-14s preview %9s MiB %10s %9s  root window %s MiB\n' "$name" "$((rss / 1024))" \
      "$cpu" "$wall" "$((root_peak[$name] / 1024))"
    [ "${root_peak[$name]}" -le "$rss" ] || met=no
  done
  echo "target (the root window's peak no more than the preview's): $([ $met = yes ] && echo met || echo missed)"
fi
