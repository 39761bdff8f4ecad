#!/usr/bin/env bash
# Makes the README's pictures of the windows with a pictures folder as a person has one: photos
# and bitmaps of landscapes, a city at night, a beach, northern lights and a pattern, in
# ~/Pictures/Wallpapers of a user "alex" (a private /home, so nothing of this machine's shows).
# Each build's main window with a photo selected, and the moved-folder case: the folder renamed,
# the box that says so, and the window that opens in ~/Pictures.
#   scripts/window_screenshots.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]
# (build/linux-debug and build/windows-release unless given; needs root for the private /home).
# The X server runs on SCREENSHOT_DISPLAY, :145 unless given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${1:-$root/build/linux-debug}
windows_build=${2:-$root/build/windows-release}
if [ -z "${DORVANE_PRIVATE_HOME:-}" ]; then
  exec env DORVANE_PRIVATE_HOME=1 unshare -m bash -c \
    'mount -t tmpfs none /home && exec "$0" "$@"' "$0" "$linux_build" "$windows_build"
fi
export E2E_LIB=$root/tests/e2e/lib E2E_WAIT=${E2E_WAIT:-120}
source "$E2E_LIB/common.sh"
work=$(e2e_tempdir)
display=${SCREENSHOT_DISPLAY:-:145}

# --- The pictures -------------------------------------------------------------------------------
# landscape FILE SEED SKY_TOP SKY_BOTTOM HILLS_DARK HILLS_LIGHT: a 1600 x 1000 sky with a low sun
# and a row of textured hills.
landscape() {
  convert -size 1600x1000 "gradient:$3-$4" \
    -fill '#fff1c8' -draw 'circle 1100,560 1100,615' -blur 0x6 "$work/sky.png"
  convert -size 1600x1000 xc:black -fill white -draw "path 'M 0,700 C 300,560 600,690 820,620 \
    C 1100,540 1350,690 1600,610 L 1600,1000 L 0,1000 Z'" -blur 0x2 "$work/mask.png"
  convert -seed "$2" -size 1600x1000 plasma: -colorspace gray -auto-level -blur 0x2 \
    +level-colors "$5,$6" "$work/hills.png"
  composite "$work/hills.png" "$work/sky.png" "$work/mask.png" "$1"
}
pictures=/home/alex/Pictures
wallpapers=$pictures/Wallpapers
mkdir -p "$wallpapers"
landscape "$work/l1.png" 5 '#4f83d1' '#f6d7a0' '#23491c' '#6d9a3a'
convert "$work/l1.png" -quality 88 "$wallpapers/Alpine meadow.jpg"
landscape "$work/l2.png" 9 '#22306b' '#f39a5e' '#1f2c25' '#4e5b3a'
convert "$work/l2.png" "BMP3:$wallpapers/Dusk over the hills.bmp"
convert -size 1600x1000 gradient:'#0b1026'-'#1d2b5a' \
  \( -seed 3 -size 1600x1000 plasma:green-blue -blur 0x12 -channel G -level 40%,100% +channel \) \
  -compose screen -composite "$wallpapers/Northern lights.jpg"
convert -size 1600x1000 gradient:'#7cc6f2'-'#e8f6ff' \
  -fill '#e9d39a' -draw "path 'M 0,640 C 500,600 1100,700 1600,620 L 1600,1000 L 0,1000 Z'" \
  -fill '#2f8fbf' -draw "path 'M 0,560 C 600,540 1000,600 1600,560 L 1600,650 C 1100,690 500,600 0,650 Z'" \
  -blur 0x1 "$wallpapers/Beach.png"
convert -size 1600x1000 gradient:'#0a0a1e'-'#2a2250' \
  \( -seed 7 -size 1600x300 xc:black -fill '#10101c' \
     -draw 'rectangle 40,80 180,300 rectangle 200,30 330,300 rectangle 360,120 520,300' \
     -draw 'rectangle 560,50 700,300 rectangle 730,140 900,300 rectangle 940,10 1060,300' \
     -draw 'rectangle 1090,100 1250,300 rectangle 1280,60 1420,300 rectangle 1450,150 1600,300' \
     +noise Impulse -fill '#ffd86b' -opaque white \) -gravity south -composite \
  "$wallpapers/City at night.jpg"
convert -size 200x200 pattern:hexagons -scale 800% -crop 1600x1000+0+0 +repage \
  +level-colors '#35506b,#d9e4ee' "BMP3:$wallpapers/Tiles.bmp"
mask='*.bmp;*.jpg;*.jpeg;*.png;*.webp'
chmod -R a+rX /home/alex

# settings FILE WDIR WCUR: the settings file of a copy that lists photos too.
settings() { printf '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\nWMask=%s\r\n' "$2" "$3" "$mask" >"$1"; }

# --- Linux ---------------------------------------------------------------------------------------
own_x_server "$display" 1024x768
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY QT_QPA_PLATFORM
PROGRAM_FILE=$linux_build/app/dorvane PROGRAM_NAME=dorvane PROGRAM_RUNNER=()
install_program "$work/linux"
other_shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qvx "$2"; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { ! viewable "$1"; }
# shot FILE WINDOW: the window once it has been drawn and holds still.
shot() {
  local last=""
  for _ in 1 2 3 4 5 6; do
    sleep 1
    screenshot_window "$work/shot.png" "$2"
    if [ -n "$last" ] && cmp -s "$work/shot.png" "$last"; then break; fi
    cp "$work/shot.png" "$work/last.png"
    last=$work/last.png
  done
  cp "$work/shot.png" "$root/docs/$1"
  echo "wrote docs/$1"
}

settings "$work/linux/dorvane.ini" "$wallpapers" "$wallpapers/Alpine meadow.jpg"
start_program "$work/linux"
id=$(wait_shown Dorvane)
shot main-window-linux.png "$id"
stop_program

mv "$wallpapers" "$pictures/Wallpapers from the old laptop"
start_program "$work/linux"
box=$(wait_shown Dorvane)
shot moved-folder-box-linux.png "$box"
xdotool key Return
wait_for "the box to go" gone "$box"
wait_for "the main window" other_shown Dorvane "$box"
shot moved-folder-window-linux.png "$(xdotool search --onlyvisible --name '^Dorvane$' | head -n 1)"
stop_program
mv "$pictures/Wallpapers from the old laptop" "$wallpapers"

# --- Windows -------------------------------------------------------------------------------------
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1
wineserver -w
PROGRAM_FILE=$windows_build/app/dorvane.exe PROGRAM_NAME=dorvane.exe PROGRAM_RUNNER=(wine)
install_program "$work/windows"
# The pictures where a Windows user keeps them.
win_pictures=$WINEPREFIX/drive_c/Users/alex/Pictures
mkdir -p "$win_pictures"
cp -r "$wallpapers" "$win_pictures/"
settings "$work/windows/dorvane.ini" 'C:\Users\alex\Pictures\Wallpapers' \
  'C:\Users\alex\Pictures\Wallpapers\Alpine meadow.jpg'
start_program "$work/windows"
id=$(wait_shown Dorvane)
shot main-window-windows.png "$id"
stop_program

mv "$win_pictures/Wallpapers" "$win_pictures/Wallpapers from the old laptop"
start_program "$work/windows"
box=$(wait_shown Dorvane)
shot moved-folder-box-windows.png "$box"
xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Return
wait_for "the box to go" gone "$box"
wait_for "the main window" other_shown Dorvane "$box"
shot moved-folder-window-windows.png "$(xdotool search --onlyvisible --name '^Dorvane$' | head -n 1)"
stop_program
