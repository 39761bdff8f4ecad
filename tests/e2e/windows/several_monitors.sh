#!/usr/bin/env bash
# Several monitors under Wine: a headless sway with two outputs of different sizes, whose Xwayland
# gives Wine two RandR outputs, in a Wine prefix of the test's own at 192 dpi. The shell's
# monitors come from the system in physical pixels; Wine has no per-monitor wallpaper object and,
# reporting Windows 7, no span placement, so a picture per monitor and a span are one composed
# picture of the virtual screen, tiled from the primary monitor's top left corner: checked by the
# colours of the composed file the profile names. Reporting Windows 10, span is the profile's own.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
chmod 755 "$E2E_ROOT" "$tmp"
unset DISPLAY WAYLAND_DISPLAY

# sway refuses to run as root: it runs as nobody, and lets root's programs use its Xwayland.
runtime=$tmp/runtime
mkdir -m 700 "$runtime"
chown 65534:65534 "$runtime"
mkdir -m 777 "$tmp/shared"
cat >"$tmp/config" <<CONFIG
xwayland enable
output HEADLESS-1 resolution 1280x720 position 0,0
output HEADLESS-2 resolution 1024x768 position 1280,0
CONFIG
chmod 644 "$tmp/config"
env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$tmp/config" >"$tmp/sway.log" 2>&1 &
sway_pid=$!
e2e_on_exit "kill $sway_pid"
sway_socket() { find "$runtime" -name 'sway-ipc.*.sock' 2>/dev/null | head -n 1 | grep .; }
wait_for "sway's socket" sway_socket >/dev/null || give_up "sway did not start: $(tail -n 5 "$tmp/sway.log")"
SWAYSOCK=$(sway_socket)
export SWAYSOCK
# Xwayland starts with its first client; sway's children know its display.
swaymsg -q exec "xhost +si:localuser:root && echo \$DISPLAY >$tmp/shared/display"
wait_for "Xwayland's display" test -s "$tmp/shared/display" ||
  give_up "no Xwayland: $(tail -n 5 "$tmp/sway.log")"
DISPLAY=$(cat "$tmp/shared/display")
export DISPLAY

export WINEPREFIX=$tmp/wineprefix
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1
# A density above 96 dpi, at which Windows shows a program that is not density aware (the probe
# has no manifest) smaller monitors; the shell reports physical pixels. (Wine 8 gives physical
# pixels either way.)
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -w

# The probe's errors stay in its answer; a busy wineserver's complaints about its socket do not.
layout() { wine "$LAYOUT_PROBE" "$@" 2>&1 | tr -d '\r' | { grep -v '^wine client error' || true; }; }
profile_value() {
  wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
placement() { echo "$(profile_value WallpaperStyle)/$(profile_value TileWallpaper)"; }
# The composed picture the profile names, as a Unix path.
composed() { winepath -u "$(wine_wallpaper)" 2>/dev/null | tr -d '\r'; }
# pixels FILE X,Y...: the colours at those points, as red/green/blue/black or the hex value.
pixels() {
  local file=$1 at
  shift
  for at in "$@"; do
    convert "$file" -crop "1x1+${at%,*}+${at#*,}" -depth 8 txt:- | tail -n 1 |
      grep -o '#[0-9A-F]\{6\}' | sed 's/#FF0000/red/; s/#0000FF/blue/; s/#00FF00/green/; s/#000000/black/'
  done | paste -sd ' '
}
size() { identify -format '%wx%h' "$1"; }

expect_eq "the monitors, in physical pixels, left to right" \
  "$(printf '%s\n' '\\.\DISPLAY1|0,0|1280x720|pixels 1280x720' \
    '\\.\DISPLAY2|1280,0|1024x768|pixels 1024x768')" "$(layout monitors)"

pictures=$tmp/pictures
mkdir "$pictures"
# Left half red, right half blue, the proportions of the box around both monitors.
convert -size 1152x768 xc:red xc:blue +append "BMP3:$pictures/halves.bmp"
convert -size 640x480 xc:red "BMP3:$pictures/red.bmp"
convert -size 640x480 xc:blue "BMP3:$pictures/blue.bmp"

expect_eq "span shown" "" "$(layout show span "$(winpath "$pictures/halves.bmp")")"
expect_eq "span: the composed picture tiled" "0/1" "$(placement)"
first=$(composed)
expect_eq "span: the composed picture covers the box" 2304x768 "$(size "$first")"
# The left monitor shows the left half and a little of the right; the right monitor all blue.
expect_eq "span: each monitor shows its part" "red blue blue blue" \
  "$(pixels "$first" 10,10 1200,700 1290,10 2300,760)"

expect_eq "per monitor shown" "" \
  "$(layout show fill '\\.\DISPLAY1='"$(winpath "$pictures/red.bmp")" \
    '\\.\DISPLAY2='"$(winpath "$pictures/blue.bmp")")"
second=$(composed)
expect_eq "per monitor: the composed picture tiled" "0/1" "$(placement)"
# Below the shorter monitor lies no monitor: black.
expect_eq "per monitor: each monitor its own picture" "red red blue blue black" \
  "$(pixels "$second" 10,10 1270,710 1290,10 2300,760 10,740)"
if [ "$second" != "$first" ] && [ ! -e "$first" ]; then
  pass "per monitor: a new file, the one before it removed"
else
  fail "per monitor: composed into $second after $first (still there: $(ls "$first" 2>&1))"
fi

# The primary monitor on the right (RandR's primary output, which Wine puts at 0, 0): the virtual
# screen starts left of it, and the composed picture is rolled so that tiling from the primary's
# corner puts each part on its monitor.
xrandr --output XWAYLAND1 --primary
wineserver -k 2>/dev/null || true
rearranged=$(printf '%s\n' '\\.\DISPLAY2|-1280,0|1280x720|pixels 1280x720' \
  '\\.\DISPLAY1|0,0|1024x768|pixels 1024x768')
await_eq "the monitors with the primary on the right" "$rearranged" layout monitors
expect_eq "span with the primary on the right shown" "" \
  "$(layout show span "$(winpath "$pictures/halves.bmp")")"
rolled=$(composed)
# The box's left 1152 columns are red: the left monitor but its last 128 columns. The canvas
# starts with the primary (all blue), the left monitor follows.
expect_eq "span rolled: the primary's part first, the left monitor's after it" \
  "blue blue red blue" "$(pixels "$rolled" 10,10 1020,760 1030,10 2200,700)"

# Reporting Windows 10, the profile spans the picture itself.
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
expect_eq "span on Windows 10 shown" "" "$(layout show span "$(winpath "$pictures/halves.bmp")")"
expect_eq "span on Windows 10: the profile's span" "22/0" "$(placement)"
expect_eq "span on Windows 10: the picture itself" "$(winpath "$pictures/halves.bmp")" \
  "$(wine_wallpaper)"

# Where the system has the per-monitor wallpaper object (a stand-in takes its class here), each
# picture goes to the device path at its monitor's rectangle, the primary monitor's or not.
wine reg add 'HKCR\CLSID\{C2CF3110-460E-4FC1-B9D0-8A1C0C9CC4BD}\InprocServer32' /ve /t REG_SZ \
  /d "$(winpath "$WALLPAPER_OBJECT_STANDIN")" /f >/dev/null 2>&1
export DORVANE_STANDIN_LOG
DORVANE_STANDIN_LOG=$(winpath "$tmp/calls.txt")
red=$(winpath "$pictures/red.bmp") blue=$(winpath "$pictures/blue.bmp")
expect_eq "per monitor through the object shown" "" \
  "$(layout show fill '\\.\DISPLAY2='"$blue" '\\.\DISPLAY1='"$red")"
# The stand-in numbers the monitors in the system's order, DISPLAY1 first.
expect_eq "per monitor through the object: each picture on its monitor" \
  "$(printf '%s\n' 'position 4' "wallpaper \\\\?\\DISPLAY#Standin#1 $blue" \
    "wallpaper \\\\?\\DISPLAY#Standin#0 $red")" "$(cat "$tmp/calls.txt")"
e2e_finish
