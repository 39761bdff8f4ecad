#!/usr/bin/env bash
# The main window opened where something is off: its folder moved away, then its current wallpaper
# damaged. Each time a box names what is off and holds the keyboard focus on OK; after Enter the
# main window opens complete: every label with its text, none with its control's name, the lists
# in the nearest folder there is. Screenshots of the boxes go to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
make_gradient "$tmp/Pictures/Moved/b.bmp"
printf 'BM this is no bitmap' >"$tmp/Pictures/Moved/c.bmp"
pictures=$(winpath "$tmp/Pictures")

# expect_text WHAT LISTING TEXT: a control of window_probe's LISTING shows TEXT within its text.
expect_text() {
  if grep -qF -- "$3" <<<"$2"; then pass "$1"; else fail "$1: no [$3] in"$'\n'"$2"; fi
}
# box_then_window WHAT TEXT SHOT: the box that comes first holds TEXT and the focus on OK; Enter
# closes it and the main window comes; `listing` is then the main window's listing.
box_then_window() {
  local box main id
  listing=""
  box=$(probe_until "$1: the box's OK button to take the focus" 'control\|Button\|.*\|focus.*\|OK' \
    Dorvane)
  expect_match "$1: the box has the focus on OK" "$box" 'control\|Button\|.*\|focus.*\|OK'
  expect_text "$1: the box says what is off" "$box" "$2"
  id=$(window_id Dorvane)
  mkdir -p "$E2E_STATE_DIR"
  [ -z "$id" ] || screenshot_window "$E2E_STATE_DIR/$3" "$id"
  press_key "$id" Return
  main=$(probe_until "$1: the main window's file list to take the focus" \
    'control\|ListBox\|.*\|focus,tabstop\|' Dorvane)
  # No label reads a control's name.
  if grep -E '^control\|Static\|' <<<"$main" | cut -d'|' -f6 |
    grep -qxE 'SetWpDirL|SResolL|PicResL|SetWpL|WPDirL|WPCurWPL'; then
    fail "$1: a label shows its control's name:"$'\n'"$main"
  else
    pass "$1: no label shows a control's name"
  fi
  listing=$main
}

write_settings "$app/dorvane.ini" "$pictures\\Wallpapers" "$pictures\\Wallpapers\\b.bmp" 0
start_program "$app"
box_then_window "moved folder" "The wallpaper folder \"$pictures\\Wallpapers\" is not there" \
  moved-folder-box-windows.png
expect_label "the lists in the folder above" "$listing" SetWpDirL "$pictures"
expect_label "the stored folder shown" "$listing" WPDirL "Walpaper directory: $pictures\\Wallpapers"
stop_program

write_settings "$app/dorvane.ini" "$pictures\\Moved" "$pictures\\Moved\\c.bmp" 0
start_program "$app"
box_then_window "damaged wallpaper" \
  "The current wallpaper \"$pictures\\Moved\\c.bmp\" cannot be shown: " \
  damaged-wallpaper-box-windows.png
expect_label "the preview's label says why it is empty" "$listing" PicResL \
  "No preview: the picture cannot be read"
expect_label "the stored folder shown" "$listing" WPDirL "Walpaper directory: $pictures\\Moved"
stop_program
e2e_finish
