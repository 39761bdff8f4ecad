#!/usr/bin/env bash
# The preview's context menu driven as a person would: the right mouse button on the picture, and
# Shift+F10 and the menu key while the file list has the focus, each followed by a choice made
# with the keys; each choice is in dorvane.ini at once, the other keys as they were.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_bitmap "$pictures/a.bmp" red
dir=$(winpath "$pictures")
ini=$app/dorvane.ini
write_settings "$ini" "$dir" "" 0

start_program "$app"
id=$(wait_shown "Dorvane") || give_up "no main window"
pass "main window shown"
probe_until "the main window's file list to take the focus" \
  "control\|ListBox\|.*\|focus,tabstop\|" Dorvane >/dev/null
read -r X Y < <(window_origin "$id")
read -r image_left image_top _ _ < <(control_box WpI)

# The entries from the top: Fill, Fit, Stretch, Center, Tile, Span, Desktop's own, a separator,
# A picture per monitor, This folder for the screen. Each check looks into the first entry.
# The right mouse button in the picture: the menu's corner at the pointer.
px=$((X + image_left + 100)) py=$((Y + image_top + 60))
choose_in_menu "right button, Span" $((px + 40)) $((py + 6)) 6 right_click "$px" "$py"
await_eq "Span stored" span ini_value "$ini" WFit
# The keyboard, with the focus in the file list: the menu at the picture's corner.
kx=$((X + image_left + 40)) ky=$((Y + image_top + 6))
choose_in_menu "Shift+F10, a picture per monitor" "$kx" "$ky" 8 press_key "$id" shift+F10
await_eq "a picture per monitor stored" 1 ini_value "$ini" WEach
choose_in_menu "menu key, this folder for the screen" "$kx" "$ky" 9 press_key "$id" Menu
await_eq "the screen's folder stored" "$dir" ini_value "$ini" 'WDir.\\.\DISPLAY1'
expect_eq "the placement kept" span "$(ini_value "$ini" WFit)"
expect_eq "the shared folder kept" "$dir" "$(ini_value "$ini" WDir)"
expect_eq "the choice method kept" 0 "$(ini_value "$ini" WChM)"

click_control "$id" BitBtn1
wait_for "the program to end on Close" program_ended || fail "the program still runs after Close"
stop_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_eq "nothing on standard error" "" "$(program_stderr)"
e2e_finish
