#!/usr/bin/env bash
# The main window handled as a person does: moved and then resized, it keeps the new place;
# maximized, it fills the work area, and restored it returns to the place and size before; after
# the about box closes, the main window is the active one again.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

# placement: "LEFT,TOP|WIDTHxHEIGHT|client WIDTHxHEIGHT" of the main window.
placement() { probe Dorvane | head -n 1 | cut -d'|' -f2-4; }
# position: "LEFT,TOP" of it; place_and_client: "LEFT,TOP|client WIDTHxHEIGHT".
position() { placement | cut -d'|' -f1; }
place_and_client() { placement | cut -d'|' -f1,3; }
# placement_differs PLACEMENT: whether the main window is listed, and not at PLACEMENT.
placement_differs() {
  local now
  now=$(placement)
  [ -n "$now" ] && [ "$now" != "$1" ]
}
# placement_after BEFORE: the main window's placement once it has changed from BEFORE and then
# holds still for a second.
placement_after() {
  local before=$1 now last="" deadline=$((SECONDS + E2E_WAIT))
  wait_for "the main window to change from [$before]" placement_differs "$before" || true
  now=$(placement)
  until [ "$now" == "$last" ] || [ "$SECONDS" -ge "$deadline" ]; do
    last=$now
    sleep 1
    now=$(placement)
  done
  echo "$now"
}

app=$tmp/app
install_program "$app"
make_bitmaps "$tmp/pictures" a.bmp
write_settings "$app/dorvane.ini" "$(winpath "$tmp/pictures")" "" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
read -r place client < <(designed_window)
await_eq "designed place" "$place|$MAIN_WINDOW_OUTER|client $client" placement

# The about box, from its button; Enter closes it.
click_control "$id" AboutBB
if wait_shown About >/dev/null; then
  probe_until "the about box's OK button to take the focus" 'control\|Button\|.*\|focus,.*\|OK' \
    About >/dev/null
  answer About Return
  await_eq "the main window is active after the about box" "Dorvane" probe --active
else
  fail "no about box"
fi

# xdotool moves the client area; the window's frame lies around it as at the start.
read -r x0 y0 < <(window_origin "$id")
outer_left=$((300 - (x0 - ${place%,*}))) outer_top=$((200 - (y0 - ${place#*,})))
xdotool windowmove "$id" 300 200
await_eq "moved" "$outer_left,$outer_top" position
xdotool windowsize "$id" 700 500
await_eq "a resize keeps the place of the move" "$outer_left,$outer_top|client 700x500" \
  place_and_client
resized=$(placement)

probe --maximize Dorvane
maximized=$(placement_after "$resized")
read -r area_pos area_size < <(probe --workarea)
IFS=',|x ' read -r ml mt mw mh _ cw ch <<<"$maximized"
IFS=', x' read -r al at aw ah <<<"$area_pos $area_size"
# The frame lies beyond the work area's edges, the client area and the caption fill it.
if [ "$ml" -le "$al" ] && [ "$mt" -le "$at" ] && [ $((ml + mw)) -ge $((al + aw)) ] &&
  [ $((mt + mh)) -ge $((at + ah)) ] && [ "$cw" -le "$aw" ] && [ "$ch" -le "$ah" ] &&
  [ "$cw" -ge $((aw - 16)) ] && [ "$ch" -ge $((ah - 48)) ]; then
  pass "maximized: fills the work area $area_pos $area_size"
else
  fail "maximized: $maximized in the work area $area_pos $area_size"
fi
probe --restore Dorvane
await_eq "restored to the place and size before" "$resized" placement

press_until_exit "$id" alt+F4 || fail "the program still runs after Alt+F4"
stop_program
e2e_finish
