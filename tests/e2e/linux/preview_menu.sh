#!/usr/bin/env bash
# The preview's context menu driven as a person would: the right mouse button on the picture, and
# Shift+F10 and the menu key while the file list has the focus, each followed by a choice made
# with the keys; each choice is in dorvane.ini at once, the other keys as they were. The screen's
# folder is kept under the name RandR gives the X server's output.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_bitmap "$pictures/a.bmp" red
ini=$app/dorvane.ini
write_settings "$ini" "$pictures" "" 0
output=$(xrandr --listmonitors 2>/dev/null | awk 'NR == 2 { print $NF }')

# No window manager draws a frame here: the window's client area lies at its designed place.
start_program "$app"
id=$(wait_shown "Dorvane") || give_up "no main window"
pass "main window shown"
await_eq "position and client size" "$(designed_window)" window_geometry "$id"
read -r X Y < <(window_origin "$id")
read -r image_left image_top image_width image_height < <(control_box WpI)
shot=$E2E_ROOT/shot.png
# The X server shows black where nothing has been drawn yet.
preview_drawn() {
  screenshot "$shot" &&
    [ "$(pixel "$shot" $((X + image_left + image_width / 2)) $((Y + image_top + image_height / 2)))" \
      != "srgb(0,0,0)" ]
}
wait_for "the preview area to be drawn" preview_drawn || true

# The entries from the top: Fill, Fit, Stretch, Center, Tile, Span, Desktop's own, a separator,
# A picture per monitor, This folder for the screen. Each check looks into the first entry.
# The right mouse button in the picture: the menu's corner at the pointer.
px=$((X + image_left + 100)) py=$((Y + image_top + 60))
choose_in_menu "right button, Fit" $((px + 40)) $((py + 6)) 2 right_click "$px" "$py"
await_eq "Fit stored" fit ini_value "$ini" WFit
# The keyboard, with the focus in the file list: the menu at the picture's corner.
kx=$((X + image_left + 40)) ky=$((Y + image_top + 6))
choose_in_menu "Shift+F10, a picture per monitor" "$kx" "$ky" 8 xdotool key shift+F10
await_eq "a picture per monitor stored" 1 ini_value "$ini" WEach
if [ -n "$output" ]; then
  choose_in_menu "menu key, this folder for $output" "$kx" "$ky" 9 xdotool key Menu
  await_eq "the screen's folder stored" "$pictures" ini_value "$ini" "WDir.$output"
else
  fail "RandR names no output"
fi
expect_eq "the placement kept" fit "$(ini_value "$ini" WFit)"
expect_eq "the shared folder kept" "$pictures" "$(ini_value "$ini" WDir)"
expect_eq "the choice method kept" 0 "$(ini_value "$ini" WChM)"

click_control "$id" BitBtn1
wait_for "the program to end on Close" program_ended || fail "the program still runs after Close"
stop_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_eq "nothing on standard error" "" "$(program_stderr)"
e2e_finish
