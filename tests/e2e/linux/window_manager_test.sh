#!/usr/bin/env bash
# The main window under a real window manager (openbox on an X server of its own, since the other
# tests expect none): a move and then a resize keep the new place; maximizing fills the work area
# and restoring returns to the place and size before; after the about box closes, the main window
# is the active one again.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export XDG_CONFIG_HOME=$tmp/config

# The X server and the window manager, stopped when the script ends.
own_x_server "$WM_DISPLAY" 1024x768
openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
e2e_on_exit "kill $!"
for _ in $(seq 100); do
  "$WM_REQUEST" workarea >/dev/null 2>&1 && break
  sleep 0.1
done

# settle ID: waits until the window's geometry has stopped changing, and prints it.
settle() {
  local last="" now
  for _ in $(seq 30); do
    sleep 0.2
    now=$(window_geometry "$1")
    [ "$now" == "$last" ] && break
    last=$now
  done
  echo "$last"
}

app=$tmp/app
install_program "$app"
make_bitmap "$tmp/pictures/a.bmp" red
write_settings "$app/dorvane.ini" "$tmp/pictures" "" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
settle "$id" >/dev/null

# The about box, from its button at the designed size.
click_control "$id" AboutBB
if about=$(wait_shown About); then
  sleep 1
  xdotool windowactivate "$about" 2>/dev/null || true
  xdotool key Return
  wait_gone About || true
  sleep 0.5
  expect_eq "the main window is active after the about box" "$id" "$(xdotool getactivewindow)"
else
  fail "no about box"
fi

xdotool windowmove "$id" 300 200
moved=$(settle "$id")
xdotool windowsize "$id" 700 500
resized=$(settle "$id")
expect_eq "a resize keeps the place of the move" "${moved% *} 700x500" "$resized"

read -r area_pos area_size < <("$WM_REQUEST" workarea)
"$WM_REQUEST" maximize "$id"
maximized=$(settle "$id")
IFS=', x' read -r ml mt mw mh <<<"$maximized"
IFS=', x' read -r al at aw ah <<<"$area_pos $area_size"
# Inside the work area, less at most the window manager's frame and title bar.
if [ "$ml" -ge "$al" ] && [ "$mt" -ge "$at" ] && [ $((ml + mw)) -le $((al + aw)) ] &&
  [ $((mt + mh)) -le $((at + ah)) ] && [ "$mw" -ge $((aw - 16)) ] && [ "$mh" -ge $((ah - 48)) ]; then
  pass "maximized: fills the work area $area_pos $area_size"
else
  fail "maximized: $maximized in the work area $area_pos $area_size"
fi
"$WM_REQUEST" restore "$id"
expect_eq "restored to the place and size before" "$resized" "$(settle "$id")"

stop_program
e2e_finish
