#!/usr/bin/env bash
# Makes the README's pictures of two monitors: a headless sway with its two outputs (1280 x 720 and
# 1024 x 768 side by side), given landscapes by the shell probe of a linux-debug build, captured
# with grim and joined side by side, scaled down to 1000 pixels wide.
#   scripts/monitor_screenshots.sh [BUILD_DIR]   (build/linux-debug unless given; needs root)
# docs/two-monitors-each.png: a landscape per monitor; docs/two-monitors-span.png: one across both.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/linux-debug}
export E2E_LIB=$root/tests/e2e/lib PROBE=$build/tests/shell/linux/dorvane_shell_probe
[ -x "$PROBE" ] || { echo "no probe at $PROBE: build linux-debug first" >&2; exit 1; }
source "$E2E_LIB/common.sh"
source "$root/tests/shell/linux/sway_session.sh"
work=$(e2e_tempdir)
export XDG_CACHE_HOME=$work/cache

# landscape FILE WIDTHxHEIGHT SEED SKY_TOP SKY_BOTTOM FAR_HILLS NEAR_HILLS: a sky, a sun low in
# it, and two rows of hills with a plasma texture, the far ones hazier.
landscape() {
  local file=$1 size=$2 seed=$3 w h
  w=${size%x*} h=${size#*x}
  convert -size "$size" "gradient:$4-$5" \
    -fill '#fff4d0' -draw "circle $((w * 7 / 10)),$((h * 55 / 100)) $((w * 7 / 10)),$((h * 61 / 100))" \
    -blur 0x4 "$work/sky.png"
  convert -size "$size" xc:black -fill white -draw "path 'M 0,$((h * 66 / 100)) \
    C $((w / 5)),$((h * 52 / 100)) $((w * 2 / 5)),$((h * 62 / 100)) $((w / 2)),$((h * 58 / 100)) \
    C $((w * 7 / 10)),$((h * 52 / 100)) $((w * 17 / 20)),$((h * 64 / 100)) $w,$((h * 57 / 100)) \
    L $w,$h L 0,$h Z'" -blur 0x2 "$work/far-mask.png"
  convert -size "$size" xc:black -fill white -draw "path 'M 0,$((h * 80 / 100)) \
    C $((w / 4)),$((h * 68 / 100)) $((w * 9 / 20)),$((h * 86 / 100)) $((w * 3 / 5)),$((h * 77 / 100)) \
    C $((w * 3 / 4)),$((h * 69 / 100)) $((w * 9 / 10)),$((h * 82 / 100)) $w,$((h * 74 / 100)) \
    L $w,$h L 0,$h Z'" -blur 0x2 "$work/near-mask.png"
  convert -seed "$seed" -size "$size" plasma: -colorspace gray -auto-level -blur 0x3 \
    +level-colors "${6%-*},${6#*-}" "$work/far.png"
  convert -seed "$((seed + 1))" -size "$size" plasma: -colorspace gray -auto-level -blur 0x1 \
    +level-colors "${7%-*},${7#*-}" "$work/near.png"
  composite "$work/far.png" "$work/sky.png" "$work/far-mask.png" "$work/with-far.png"
  composite "$work/near.png" "$work/with-far.png" "$work/near-mask.png" "$file"
  chmod a+r "$file"
}

mkdir -p "$work/pictures"
landscape "$work/pictures/morning.png" 1600x900 11 '#5d8fd6' '#f4d9a8' '#6f8f9c-#8aa5ad' '#2f5f22-#6f9a3c'
landscape "$work/pictures/evening.png" 1200x900 23 '#2d3f7a' '#f0a46a' '#5b5f86-#7a7196' '#263f2a-#51683a'
# The evening's hills the other way round, for a landscape of its own.
mogrify -flop "$work/pictures/evening.png"
landscape "$work/pictures/valley.png" 2304x768 37 '#6a9ee0' '#fbe3b8' '#7d98a6-#9ab0b8' '#355f2a-#7ba245'
chmod -R a+rX "$work"
mkdir "$XDG_CACHE_HOME"
chown "$SWAY_UID:$SWAY_UID" "$XDG_CACHE_HOME"

sway_session_start "$work/sway"

# shoot NAME: both outputs as they show now, side by side as they stand, scaled down.
shoot() {
  sway_capture HEADLESS-1 "$work/left.png"
  sway_capture HEADLESS-2 "$work/right.png"
  convert "$work/left.png" "$work/right.png" -background '#1e1e1e' +append -resize 1000x \
    "$root/docs/$1"
  echo "wrote docs/$1"
}
# changed OUTPUT SHOT: whether OUTPUT shows something else than SHOT (at first sway's grey).
changed() {
  sway_capture "$1" "$work/now.png" && ! cmp -s "$work/now.png" "$2"
}
# settled: both outputs show what they showed a moment ago (each output's new picture is drawn by
# a new swaybg).
settled() {
  sway_capture HEADLESS-1 "$work/a1.png" && sway_capture HEADLESS-2 "$work/a2.png" &&
    [ "$(md5sum <"$work/a1.png")" == "$(md5sum 2>/dev/null <"$work/b1.png")" ] &&
    [ "$(md5sum <"$work/a2.png")" == "$(md5sum 2>/dev/null <"$work/b2.png")" ] ||
    { mv "$work/a1.png" "$work/b1.png"; mv "$work/a2.png" "$work/b2.png"; false; }
}

sway_capture HEADLESS-1 "$work/grey-1.png"
sway_capture HEADLESS-2 "$work/grey-2.png"
sway_user "$PROBE" layout-each fill HEADLESS-1 "$work/pictures/morning.png" \
  HEADLESS-2 "$work/pictures/evening.png"
wait_for "the first output to show its landscape" changed HEADLESS-1 "$work/grey-1.png"
wait_for "the second output to show its landscape" changed HEADLESS-2 "$work/grey-2.png"
wait_for "the outputs to settle" settled
shoot two-monitors-each.png

cp "$work/right.png" "$work/each-right.png"
sway_user "$PROBE" layout span "$work/pictures/valley.png"
wait_for "the second output to show its part of the valley" changed HEADLESS-2 "$work/each-right.png"
wait_for "the outputs to settle on the spanned landscape" settled
shoot two-monitors-span.png
