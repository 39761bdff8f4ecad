#!/usr/bin/env bash
# Hyprland with hyprpaper: a stand-in for hyprpaper's IPC socket (hyprpaper_standin.py, written
# from hyprpaper's documented protocol; Debian has no hyprpaper) with two monitors, given the
# pictures by the probe. What it keeps in memory and shows is read from its state file.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red
for colour in yellow magenta cyan; do convert -size 64x48 "xc:$colour" "BMP3:$tmp/$colour.bmp"; done

export XDG_RUNTIME_DIR=$tmp/runtime HYPRLAND_INSTANCE_SIGNATURE=v0.41_1700000000_abc
export XDG_CURRENT_DESKTOP=Hyprland XDG_CACHE_HOME=$tmp/cache
socket=$XDG_RUNTIME_DIR/hypr/$HYPRLAND_INSTANCE_SIGNATURE/.hyprpaper.sock
mkdir -p -m 700 "$(dirname "$socket")"
state=$tmp/hyprpaper.state
python3 "$(dirname "$0")/hyprpaper_standin.py" "$socket" "$state" DP-1 HDMI-A-1 \
  >standin.log 2>&1 &
standin=$!
e2e_on_exit "kill $standin 2>/dev/null"
wait_for "hyprpaper's socket" test -S "$socket" || give_up "no stand-in: $(cat standin.log)"

preloaded() { sed -n 's/^preloaded\t//p' "$state"; }
active() { sed -n 's/^active\t//p' "$state"; }
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

# --- One picture for all, and the one before unloaded ------------------------------------------
"$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "quiet" "" "$(cat err.txt)"
expect_eq "both monitors show it" "DP-1	cover	$tmp/yellow.bmp
HDMI-A-1	cover	$tmp/yellow.bmp" "$(active)"
for colour in magenta cyan yellow magenta cyan; do
  "$PROBE" wallpaper "$tmp/$colour.bmp" 2>/dev/null
done
expect_eq "after six pictures, only the one shown is in memory" "$tmp/cyan.bmp" "$(preloaded)"
expect_eq "the commands, in the order hyprpaper needs them" "listactive
preload $tmp/cyan.bmp
wallpaper ,$tmp/cyan.bmp
unload $tmp/magenta.bmp" "$(tail -n 4 "$state.log")"

# --- A picture per monitor, with hyprpaper's own placements -----------------------------------
"$PROBE" desktop-layout fit DP-1="$tmp/yellow.bmp" HDMI-A-1="$tmp/magenta.bmp" 2>err.txt
expect_eq "per monitor: quiet" "" "$(cat err.txt)"
expect_eq "per monitor: contained" "DP-1	contain	$tmp/yellow.bmp
HDMI-A-1	contain	$tmp/magenta.bmp" "$(active)"
expect_eq "per monitor: both in memory, the one before gone" "$tmp/yellow.bmp
$tmp/magenta.bmp" "$(preloaded)"
"$PROBE" desktop-layout tile "$tmp/cyan.bmp" 2>/dev/null
expect_eq "tiled" "DP-1	tile	$tmp/cyan.bmp
HDMI-A-1	tile	$tmp/cyan.bmp" "$(active)"
expect_eq "tiled: one in memory" "$tmp/cyan.bmp" "$(preloaded)"

# --- Hostile names: one line each, a comma in the path kept ------------------------------------
for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "$path" 2>err.txt
  if [[ "$path" == *$'\n'* ]]; then
    expect_eq "$what refused" \
      "$(refusal "$path" "hyprpaper: hyprpaper's commands cannot hold a line break; swaybg: WAYLAND_DISPLAY is not set")" \
      "$(cat err.txt)"
    continue
  fi
  expect_eq "$what quiet" "" "$(cat err.txt)"
  last_shown=$path
  expect_eq "$what shown" "DP-1	cover	$path
HDMI-A-1	cover	$path" "$(active)"
done

# --- Failures: each says why, and the desktop stays as it was ----------------------------------
"$PROBE" wallpaper "$tmp/missing.bmp" 2>err.txt
expect_match "a missing picture" "$(cat err.txt)" \
  "dorvane: could not set the wallpaper $tmp/missing.bmp: hyprpaper: hyprpaper: preload failed: .*; swaybg: .*"
"$PROBE" desktop-layout stretch "$tmp/yellow.bmp" 2>err.txt
expect_match "stretched without the monitors" "$(cat err.txt)" \
  ".*hyprpaper: the monitors are not known, so the placement cannot be made; .*"
kill "$standin"
wait "$standin" 2>/dev/null || true
rm -f "$socket"
HYPRLAND_INSTANCE_SIGNATURE=other "$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "no hyprpaper" \
  "$(refusal "$tmp/yellow.bmp" "hyprpaper: hyprpaper is not running (no socket $XDG_RUNTIME_DIR/hypr/other/.hyprpaper.sock); swaybg: WAYLAND_DISPLAY is not set")" \
  "$(cat err.txt)"
expect_eq "the last picture stays" "DP-1	cover	$last_shown" "$(active | head -n 1)"

e2e_finish
