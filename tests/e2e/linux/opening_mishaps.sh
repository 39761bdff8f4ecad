#!/usr/bin/env bash
# The main window opened where something is off: its folder moved away, then its current wallpaper
# damaged. Each time a box says so first and has the keyboard focus, so that Enter alone answers it
# (no click, no focus given by the test); then the main window opens. Screenshots of the boxes go
# to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export XDG_CONFIG_HOME=$tmp/config

app=$tmp/app
install_program "$app"

# has_focus WINDOW: whether the X keyboard focus is on WINDOW.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" == "$1" ]; }
# other_shown TITLE WINDOW: whether a window TITLE other than WINDOW is shown.
other_shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -qvx "$2"; }
# viewable WINDOW: whether WINDOW is mapped and shown.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
gone() { ! viewable "$1"; }

# open_through_box WHAT SHOT: the program started with the settings written; its first window is
# the box, which must hold the focus and go on Enter, and then the main window must show.
open_through_box() {
  local box main
  start_program "$app"
  box=$(wait_shown Dorvane) || give_up "$1: no box"
  if wait_for "the box to have the keyboard focus" has_focus "$box"; then
    pass "$1: the box has the keyboard focus"
  else
    fail "$1: the focus is on $(xdotool getwindowfocus 2>/dev/null), not the box $box"
  fi
  mkdir -p "$E2E_STATE_DIR"
  screenshot_window "$E2E_STATE_DIR/$2" "$box"
  xdotool key Return
  if wait_for "the box to go on Enter" gone "$box"; then pass "$1: Enter answers the box"; else
    fail "$1: the box stays after Enter"; fi
  if wait_for "the main window" other_shown Dorvane "$box"; then pass "$1: main window shown"; else
    fail "$1: no main window after the box"; fi
  stop_program
}

# The wallpaper folder moved away: the box, then the window in the folder above.
mkdir -p "$tmp/Pictures"
make_gradient "$tmp/Pictures/Moved/b.bmp"
write_settings "$app/dorvane.ini" "$tmp/Pictures/Wallpapers" "$tmp/Pictures/Wallpapers/b.bmp" 0
open_through_box "moved folder" moved-folder-box-linux.png

# The current wallpaper damaged.
printf 'BM this is no bitmap' >"$tmp/Pictures/Moved/c.bmp"
write_settings "$app/dorvane.ini" "$tmp/Pictures/Moved" "$tmp/Pictures/Moved/c.bmp" 0
open_through_box "damaged wallpaper" damaged-wallpaper-box-linux.png

# Neither box changed the settings.
expect_eq "settings kept" "$tmp/Pictures/Moved" "$(ini_value "$app/dorvane.ini" WDir)"
e2e_finish
