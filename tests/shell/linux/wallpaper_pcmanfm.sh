#!/usr/bin/env bash
# LXQt: the real pcmanfm-qt drawing the desktop on an X server of the script's own, on a private
# session bus, given the picture through the probe. The desktop window then shows that picture:
# each one has its own colour, so only the exact path can show it.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORM
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red lime blue

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The user's placement, which must stay.
settings=$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf
mkdir -p "$(dirname "$settings")"
printf '[Desktop]\nWallpaperMode=stretch\nBgColor=#000000\n' >"$settings"

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
e2e_on_exit "kill $(sed -n 2p <<<"$bus")"
e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"
export DISPLAY=$PROBE_DISPLAY XDG_CURRENT_DESKTOP=LXQt

pcmanfm-qt --desktop >pcmanfm.log 2>&1 &
# It may save its settings as it ends: it must be gone before its folder is removed.
e2e_on_exit "kill $!; wait $!"
for _ in $(seq 100); do
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.pcmanfm.PCManFM 2>/dev/null | grep -q true && break
  sleep 0.1
done

# desktop_colour EXPECTED: the colour in the middle of the screen, once it is EXPECTED or after 5 s.
desktop_colour() {
  local colour
  for _ in $(seq 25); do
    import -window root screen.png
    colour=$(convert screen.png -format "%[pixel:p{512,384}]" info:)
    [ "$colour" == "$1" ] && break
    sleep 0.2
  done
  echo "$colour"
}

for i in "${!tricky[@]}"; do
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "${tricky[i]}" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what shown" "${tricky_colour[i]}" "$(desktop_colour "${tricky_colour[i]}")"
done
expect_eq "placement kept" "WallpaperMode=stretch" "$(grep '^WallpaperMode=' "$settings")"

# --- Layouts ------------------------------------------------------------------------------------
export XDG_CACHE_HOME=$tmp/cache
mkdir pics
convert -size 64x48 xc:lime BMP3:pics/wide.bmp
convert -size 48x64 xc:lime BMP3:pics/tall.bmp
for colour in red blue; do convert -size 64x48 "xc:$colour" "BMP3:pics/$colour.bmp"; done
colour() { convert "xc:$1" -format "%[pixel:p{0,0}]" info:; }
lime=$(colour lime) black=$(colour black) red=$(colour red) blue=$(colour blue)
# screen_colours EXPECTED X,Y...: the colours of the screen at X,Y..., once they are EXPECTED (one
# line, spaced) or after 10 s.
screen_colours() {
  local expected=$1 colours at
  shift
  for _ in $(seq 50); do
    import -window root screen.png
    colours=$(for at in "$@"; do convert screen.png -format "%[pixel:p{$at}] " info:; done)
    colours=${colours% }
    [ "$colours" == "$expected" ] && break
    sleep 0.2
  done
  echo "$colours"
}

# One monitor. pcmanfm-qt keeps what it drew of a picture by its path and would show the same
# picture in a new mode as before: each fit is composed anew. A corner, the middle, and a point
# left of the middle where a portrait picture that fits leaves a bar.
for entry in "center wide $black $lime $black" "tile wide $lime $lime $lime" \
  "fit tall $black $lime $black" "fill tall $lime $lime $lime" "stretch tall $lime $lime $lime"; do
  read -r fit picture corner middle side <<<"$entry"
  "$PROBE" desktop-layout "$fit" "$tmp/pics/$picture.bmp" 2>err.txt
  expect_eq "one monitor, $fit: quiet" "" "$(cat err.txt)"
  expect_eq "one monitor, $fit: shown" "$corner $middle $side" \
    "$(screen_colours "$corner $middle $side" 10,10 512,384 100,384)"
done

# Two monitors: its modes would place the picture over both, so the program composes the whole
# desktop and has it stretched. LEFT-1 640x768 at 0,0 and RIGHT-2 384x480 at 640,144.
xrandr --setmonitor LEFT-1 640/169x768/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT-2 384/101x480/127+640+144 none >/dev/null
# Each monitor fits the 4:3 picture, with bars above and below on both (5:6 and 4:5); the gap
# above RIGHT-2 stays black.
"$PROBE" desktop-layout fit "$tmp/pics/wide.bmp" 2>err.txt
expect_eq "two monitors, fit: quiet" "" "$(cat err.txt)"
expected="$black $lime $black $lime $black"
expect_eq "two monitors, fit: each monitor's bars" "$expected" \
  "$(screen_colours "$expected" 320,100 320,384 832,200 832,384 900,50)"
"$PROBE" desktop-layout fill "LEFT-1=$tmp/pics/red.bmp" "RIGHT-2=$tmp/pics/blue.bmp" 2>err.txt
expect_eq "two monitors, by monitor: quiet" "" "$(cat err.txt)"
expected="$red $red $blue $blue $black"
expect_eq "two monitors, by monitor: each its own" "$expected" \
  "$(screen_colours "$expected" 0,0 639,767 640,144 1023,623 900,50)"
expect_eq "two monitors: one composed picture left" 1 "$(find "$XDG_CACHE_HOME" -type f | wc -l)"

e2e_finish
