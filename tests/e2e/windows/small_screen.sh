#!/usr/bin/env bash
# The main window on an 800 x 600 screen (a prefix and an X server of the test's own): its designed
# place would put its right-hand column and title-bar buttons off the screen, so it opens moved
# left, at its designed size, wholly in the work area; and it keeps its minimum size when asked
# for less.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

own_x_server "$SMALL_DISPLAY" 800x600
export WINEPREFIX=$tmp/wineprefix
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1
wineserver -w

app=$tmp/app
install_program "$app"
make_gradient "$tmp/Pictures/b.bmp"
write_settings "$app/dorvane.ini" "$(winpath "$tmp/Pictures")" "" 0
start_program "$app"
wait_shown Dorvane >/dev/null || give_up "no main window"
placement() { probe Dorvane | head -n 1 | cut -d'|' -f2-4; }
read -r area_place area_size < <(probe --workarea)
IFS=', x' read -r al at aw ah <<<"$area_place $area_size"
# Moved left until its frame's right edge meets the work area's; the design's top stays.
await_eq "within the work area $area_place $area_size" \
  "$((al + aw - 642)),107|$MAIN_WINDOW_OUTER|client 634x446" placement
[ $((at + ah)) -ge $((107 + 473)) ] || fail "the work area is too low for the test: $area_size"

# A size below the minimum comes out as the minimum: 634 x 300 inside the frame.
probe --size Dorvane 300 200
await_eq "kept at its minimum size" "$((al + aw - 642)),107|642x327|client 634x300" placement
stop_program
e2e_finish
