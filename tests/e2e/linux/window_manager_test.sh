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
# The window manager is there once it has set the work area.
workarea_set() { "$WM_REQUEST" workarea >/dev/null 2>&1; }
wait_for "openbox to set the work area" workarea_set || give_up "no window manager"

# geometry_differs ID GEOMETRY: whether the window's geometry is no longer GEOMETRY.
geometry_differs() { [ "$(window_geometry "$1")" != "$2" ]; }
# settle ID BEFORE: the window's geometry once it has changed from BEFORE (what it was before the
# step that changes it) and then holds still for a second: a window manager may move and size a
# window in more than one step.
settle() {
  local now last="" deadline=$((SECONDS + E2E_WAIT))
  wait_for "the window to change from [$2]" geometry_differs "$1" "$2" || true
  now=$(window_geometry "$1")
  until [ "$now" == "$last" ] || [ "$SECONDS" -ge "$deadline" ]; do
    last=$now
    sleep 1
    now=$(window_geometry "$1")
  done
  echo "$now"
}

app=$tmp/app
install_program "$app"
make_bitmap "$tmp/pictures/a.bmp" red
write_settings "$app/dorvane.ini" "$tmp/pictures" "" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
# Where the window manager puts it, once it holds still.
start=$(settle "$id" "")

# The about box, from its button at the designed size.
click_control "$id" AboutBB
if about=$(wait_shown About); then
  # Enter once the box is the active window, and again only after it has stayed a good while (a
  # second Enter would reach the main window's "About" button).
  about_active() {
    xdotool windowactivate "$about" 2>/dev/null
    [ "$(xdotool getactivewindow 2>/dev/null)" == "$about" ]
  }
  wait_for "the about box to become active" about_active || true
  deadline=$((SECONDS + E2E_WAIT))
  until has_no_shown About || [ "$SECONDS" -ge "$deadline" ]; do
    xdotool key Return
    _poll 15 has_no_shown About || true
  done
  wait_gone About || fail "the about box stays after Enter"
  active_window() { xdotool getactivewindow 2>/dev/null; }
  await_eq "the main window is active after the about box" "$id" active_window
else
  fail "no about box"
fi

xdotool windowmove "$id" 300 200
moved=$(settle "$id" "$start")
xdotool windowsize "$id" 700 500
resized=$(settle "$id" "$moved")
expect_eq "a resize keeps the place of the move" "${moved% *} 700x500" "$resized"

read -r area_pos area_size < <("$WM_REQUEST" workarea)
"$WM_REQUEST" maximize "$id"
maximized=$(settle "$id" "$resized")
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
await_eq "restored to the place and size before" "$resized" window_geometry "$id"

stop_program
e2e_finish
