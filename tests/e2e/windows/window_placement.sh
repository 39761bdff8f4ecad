#!/usr/bin/env bash
# The main window handled as a person does: moved and then resized, it keeps the new place;
# maximized, it fills the work area, and restored it returns to the place and size before; after
# the about box closes, the main window is the active one again.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

# placement: "LEFT,TOP|WIDTHxHEIGHT|client WIDTHxHEIGHT" of the main window, once it holds still.
placement() {
  local last="" now
  for _ in $(seq 20); do
    sleep 0.3
    now=$(probe Dorvane | head -n 1 | cut -d'|' -f2-4)
    [ -n "$now" ] && [ "$now" == "$last" ] && break
    last=$now
  done
  echo "$now"
}

app=$tmp/app
install_program "$app"
make_bitmaps "$tmp/pictures" a.bmp
write_settings "$app/dorvane.ini" "$(winpath "$tmp/pictures")" "" 0
start_program "$app"
id=$(wait_window Dorvane 30) || give_up "no main window"
read -r place client < <(designed_window)
expect_eq "designed place" "$place|$MAIN_WINDOW_OUTER|client $client" "$(placement)"

# The about box, from its button; Enter closes it.
click_control "$id" AboutBB
if about=$(wait_window About 20); then
  sleep 1
  for _ in $(seq 10); do
    press_key "$about" Return
    sleep 0.5
    [ -z "$(probe About)" ] && break
  done
  sleep 0.5
  expect_eq "the main window is active after the about box" "Dorvane" "$(probe --active)"
else
  fail "no about box"
fi

# xdotool moves the client area; the window's frame lies around it as at the start.
read -r x0 y0 < <(window_origin "$id")
outer_left=$((300 - (x0 - ${place%,*}))) outer_top=$((200 - (y0 - ${place#*,})))
xdotool windowmove "$id" 300 200
moved=$(placement)
expect_eq "moved" "$outer_left,$outer_top" "${moved%%|*}"
xdotool windowsize "$id" 700 500
resized=$(placement)
expect_eq "a resize keeps the place of the move" "$outer_left,$outer_top|client 700x500" \
  "$(cut -d'|' -f1,3 <<<"$resized")"

probe --maximize Dorvane
maximized=$(placement)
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
expect_eq "restored to the place and size before" "$resized" "$(placement)"

press_key "$id" alt+F4
wait_program
e2e_finish
