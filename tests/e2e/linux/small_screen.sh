#!/usr/bin/env bash
# The main window on an 800 x 600 screen (an X server of the test's own): its designed place would
# put its right-hand column off the screen, so it opens moved left, at its designed size, wholly
# on the screen, and it asks the window manager to keep it no smaller than its minimum. Then the
# same under a window manager (openbox), whose frame around the window lies on the screen too.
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

openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
e2e_on_exit "kill $!"
# The window manager is there once it says which it is.
managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for "openbox to start" managed || give_up "no window manager"
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window under openbox"
# frame_on_screen: the window with the frame openbox drew around it (_NET_FRAME_EXTENTS: left,
# right, top, bottom) lies within the screen, at its designed size.
frame_on_screen() {
  local x y w h fl fr ft fb
  IFS=', x' read -r x y w h < <(window_geometry "$id")
  IFS=', ' read -r fl fr ft fb < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
  [ -n "$fb" ] && [ "$w" -eq 634 ] && [ "$h" -eq 446 ] && [ $((x - fl)) -ge 0 ] &&
    [ $((y - ft)) -ge 0 ] && [ $((x + w + fr)) -le 800 ] && [ $((y + h + fb)) -le 600 ]
}
if wait_for "the framed window to lie on the screen" frame_on_screen; then
  pass "framed window on the screen"
else
  fail "framed window at $(window_geometry "$id"), frame $(xprop -id "$id" _NET_FRAME_EXTENTS)"
fi
stop_program
e2e_finish
