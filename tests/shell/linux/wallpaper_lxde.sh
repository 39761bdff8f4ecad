#!/usr/bin/env bash
# LXDE: the real pcmanfm drawing the desktop on an X server of the script's own, given the
# picture through the probe (which starts `pcmanfm --set-wallpaper`, handing it to the running
# desktop). The desktop window then shows that picture: each one has its own colour, so only the
# exact path can show it.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red lime blue

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/runtime
export XDG_CACHE_HOME=$tmp/cache
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The user's placement, which a picture without one of its own must leave.
config=$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf
mkdir -p "$(dirname "$config")"
printf '[*]\nwallpaper_mode=stretch\nwallpaper_common=1\ndesktop_bg=#000000\n' >"$config"

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
e2e_on_exit "kill $(sed -n 2p <<<"$bus")"
e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"
export DISPLAY=$PROBE_DISPLAY XDG_CURRENT_DESKTOP=LXDE

pcmanfm --desktop >pcmanfm.log 2>&1 &
pcmanfm_pid=$!
e2e_on_exit "kill $pcmanfm_pid 2>/dev/null; wait $pcmanfm_pid 2>/dev/null"
desktop_socket() { compgen -G "$XDG_RUNTIME_DIR/pcmanfm-socket-*" >/dev/null; }
wait_for "pcmanfm's desktop" desktop_socket || give_up "pcmanfm did not start: $(cat pcmanfm.log)"

colour() { convert "xc:$1" -format "%[pixel:p{0,0}]" info:; }
# screen_colours EXPECTED X,Y...: the colours of the screen at X,Y..., once they are EXPECTED (one
# line, spaced) or after the wait's limit.
_screen_colours() {
  local at
  import -window root screen.png
  for at in "$@"; do convert screen.png -format "%[pixel:p{$at}] " info:; done | sed 's/ $//'
}
screen_colours() {
  local expected=$1
  shift
  wait_for "the screen to show $expected" equals "$expected" _screen_colours "$@" || true
  _screen_colours "$@"
}
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  if [[ "$path" == *$'\n'* ]]; then
    # Refused by pcmanfm's mechanism, it falls to the root window under the desktop's window.
    DORVANE_VERBOSE=1 "$PROBE" wallpaper "$path" 2>err.txt
    expect_eq "$what refused" "dorvane: pcmanfm (tried as the session names its desktop (XDG_CURRENT_DESKTOP=LXDE)) was passed over: pcmanfm's configuration cannot hold a path with a line break
dorvane: the wallpaper was set by X11 root window, tried as DISPLAY is set" "$(cat err.txt)"
    continue
  fi
  "$PROBE" wallpaper "$path" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what shown" "${tricky_colour[i]}" \
    "$(screen_colours "${tricky_colour[i]}" 512,384)"
  expect_eq "$what saved" "wallpaper=$path" "$(grep '^wallpaper=' "$config")"
done
expect_eq "the user's placement kept" "wallpaper_mode=stretch" "$(grep '^wallpaper_mode=' "$config")"

# --- Placements ---------------------------------------------------------------------------------
mkdir pics
convert -size 64x48 xc:lime BMP3:pics/wide.bmp
black=$(colour black) lime=$(colour lime) red=$(colour red) blue=$(colour blue)
"$PROBE" desktop-layout center "$tmp/pics/wide.bmp" 2>err.txt
expect_eq "centred: quiet" "" "$(cat err.txt)"
expect_eq "centred: the picture in black" "$black $lime" "$(screen_colours "$black $lime" 10,10 512,384)"
expect_eq "centred: pcmanfm's mode" "wallpaper_mode=center" "$(grep '^wallpaper_mode=' "$config")"
"$PROBE" desktop-layout fill "$tmp/pics/wide.bmp" 2>err.txt
expect_eq "filled: everywhere" "$lime $lime" "$(screen_colours "$lime $lime" 10,10 512,384)"
expect_eq "filled: pcmanfm's mode" "wallpaper_mode=crop" "$(grep '^wallpaper_mode=' "$config")"

# Two monitors: one picture of the whole desktop, shown over the screen.
xrandr --setmonitor LEFT-1 512/135x768/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT-2 512/135x768/203+512+0 none >/dev/null
for colour in red blue; do convert -size 64x48 "xc:$colour" "BMP3:pics/$colour.bmp"; done
"$PROBE" desktop-layout fill "LEFT-1=$tmp/pics/red.bmp" "RIGHT-2=$tmp/pics/blue.bmp" 2>err.txt
expect_eq "by monitor: quiet" "" "$(cat err.txt)"
expect_eq "by monitor: each its own" "$red $red $blue $blue" \
  "$(screen_colours "$red $red $blue $blue" 0,0 511,767 512,0 1023,767)"
expect_eq "by monitor: pcmanfm's mode" "wallpaper_mode=screen" "$(grep '^wallpaper_mode=' "$config")"

# --- Without a desktop to take it, pcmanfm would wait: the program says so ----------------------
kill "$pcmanfm_pid"
wait "$pcmanfm_pid" 2>/dev/null || true
rm -f "$XDG_RUNTIME_DIR"/pcmanfm-socket-*
DORVANE_MECHANISM=pcmanfm XDG_CURRENT_DESKTOP=none DORVANE_VERBOSE=1 \
  "$PROBE" wallpaper "$tmp/pics/red.bmp" 2>err.txt
expect_eq "no desktop: passed over, and the root window takes it" "dorvane: pcmanfm (tried as DORVANE_MECHANISM asks for it) was passed over: no pcmanfm desktop took the picture (pcmanfm did not end within 15 s)
dorvane: the wallpaper was set by X11 root window, tried as DISPLAY is set" "$(cat err.txt)"
expect_eq "no desktop: the root window shows it" "$red" "$(screen_colours "$red" 512,384)"
# Started by the program, a pcmanfm that waited is ended with it.
expect_eq "no pcmanfm left" "" "$(pgrep -x -s 0 pcmanfm || true)"

e2e_finish
