#!/usr/bin/env bash
# The main window on an 800 x 600 screen (an X server of the test's own): its designed place would
# put its right-hand column off the screen, so it opens moved left, at its designed size, wholly
# on the screen; and it asks the window manager to keep it no smaller than its minimum.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export XDG_CONFIG_HOME=$tmp/config

own_x_server "$SMALL_DISPLAY" 800x600

app=$tmp/app
install_program "$app"
make_gradient "$tmp/Pictures/b.bmp"
write_settings "$app/dorvane.ini" "$tmp/Pictures" "$tmp/Pictures/b.bmp" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
# No window manager draws a frame here: the client area is the window, 634 x 446, its right edge
# at the screen's.
await_eq "moved onto the screen" "166,107 634x446" window_geometry "$id"

# What the window tells a window manager: no smaller than 634 x 300.
min_size() { xprop -id "$id" WM_NORMAL_HINTS | sed -n 's/.*program specified minimum size: //p'; }
await_eq "minimum size for the window manager" "634 by 300" min_size

stop_program
e2e_finish
