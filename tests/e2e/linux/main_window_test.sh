#!/usr/bin/env bash
# The main window driven as a person would, in a GNOME session whose settings live in the keyfile
# backend: its place and size; selecting a bitmap previews it; "Set wallpaper" makes it the
# desktop's wallpaper and stores it; the choice method is stored; the start-up check box asks, and
# OK writes or deletes the autostart entry while Cancel leaves it; the about box opens centred, its
# links hand their addresses to the URL opener, Escape leaves it open and Enter closes it; Close
# ends the program with 0 and writes nothing. Screenshots of the main window and the about box go
# to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

# The URL opener: nothing here could open a mail or web address, so a stand-in records them.
record_commands "$tmp/opened" xdg-open

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_bitmap "$pictures/a.bmp" red
make_gradient "$pictures/b.bmp"
initial="" expected=""  # set by ini_text
write_settings "$app/dorvane.ini" "$pictures" "" 0
link="$XDG_CONFIG_HOME/autostart/Dorvane AUTO mode.desktop"

# No window manager draws a frame here: the window's client area lies at its designed place.
start_program "$app"
id=$(wait_shown "Dorvane") || give_up "no main window"
pass "main window shown"
await_eq "position and client size" "$(designed_window)" window_geometry "$id"
read -r X Y < <(window_origin "$id")

# The preview area is the shadow colour until a bitmap is selected. The image's middle, and two
# points of its row: 64 x 48 fills the box less 5 pixels a side as 416 x 312, centred.
read -r image_left image_top image_width image_height < <(control_box WpI)
middle_x=$((X + image_left + image_width / 2)) middle_y=$((Y + image_top + image_height / 2))
shot=$E2E_ROOT/shot.png
# The X server shows black where nothing has been drawn yet.
preview_drawn() { screenshot "$shot" && [ "$(pixel "$shot" "$middle_x" "$middle_y")" != "srgb(0,0,0)" ]; }
wait_for "the preview area to be drawn" preview_drawn || true
empty_preview=$(pixel "$shot" "$middle_x" "$middle_y")

# Select a.bmp, the first entry of the file list (entries 13 pixels high).
click_control "$id" WPaperFLB 40 8
await_pixel "a.bmp previewed" "$shot" "$middle_x" "$middle_y" "srgb(255,0,0)"
expect_eq "preview's left margin" "$empty_preview" "$(pixel "$shot" $((X + image_left + 14)) "$middle_y")"
expect_eq "preview's left edge" "srgb(255,0,0)" "$(pixel "$shot" $((X + image_left + 16)) "$middle_y")"

click_control "$id" SetWallPBB
await_eq "wallpaper set" "'file://$pictures/a.bmp'" gsettings_get "$XDG_CONFIG_HOME" picture-uri
ini_text expected "$pictures" "$pictures/a.bmp" 0
await_file "WCur stored" "$app/dorvane.ini" "$expected"

# "Random", the second item of the choice method group.
click_control "$id" DorvaneMethodRG 40 42
ini_text expected "$pictures" "$pictures/a.bmp" 1
await_file "method stored" "$app/dorvane.ini" "$expected"

# The start-up check box, clicked on its box: OK, then Cancel, then OK.
click_control "$id" AutoChangeCB 7 8
answer "Confirm" Return
wait_for "the autostart entry to be written" test -e "$link" || true
if [ -f "$link" ] && grep -q "^Exec=.*$app/dorvane.* AUTO\$" "$link"; then
  pass "OK: autostart entry written"
else
  fail "OK: no autostart entry at $link"
fi
click_control "$id" AutoChangeCB 7 8
answer "Confirm" Escape
if [ -f "$link" ]; then pass "Cancel: entry kept"; else fail "Cancel deleted the entry"; fi
click_control "$id" AutoChangeCB 7 8  # still checked after Cancel: this click asks to disable
answer "Confirm" Return
wait_for "the autostart entry to be deleted" test ! -e "$link" || true
expect_no_file "OK: entry deleted" "$link"
expect_file "the check box writes no settings" "$app/dorvane.ini" "$expected"

# Select the gradient, the second entry, for the screenshot.
click_control "$id" WPaperFLB 40 $((8 + 13))
gradient_shown() { screenshot "$shot" && [ "$(pixel "$shot" "$middle_x" "$middle_y")" != "srgb(255,0,0)" ]; }
wait_for "the gradient in the preview" gradient_shown || true
screenshot_window "$E2E_STATE_DIR/main-window-linux.png" "$id"

# The about box, centred on the 1024 x 768 screen.
click_control "$id" AboutBB
if about=$(wait_shown "About"); then
  pass "about box shown"
  await_eq "about box centred" "392,284 240x199" window_geometry "$about"
  screenshot_window "$E2E_STATE_DIR/about-box-linux.png" "$about"
  # The links at 16,67 and 16,91 in the panel at 8,8.
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 67 + 11))
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 91 + 11))
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 67 + 11))
  opened_three() { [ "$(wc -l <"$tmp/opened" 2>/dev/null || echo 0)" -ge 3 ]; }
  wait_for "the three links to be handed on" opened_three || true
  expect_eq "links opened" "mailto:contact@example.org http://www.example.org mailto:contact@example.org" \
    "$(paste -sd ' ' "$tmp/opened" 2>/dev/null)"
  # Nothing can show that a key did nothing; a second's wait gives the box the time to act on it.
  press_key "$about" Escape
  sleep 1
  if [ -n "$(shown_window About)" ]; then
    pass "Escape leaves the about box open"
  else
    fail "Escape closed the about box"
  fi
  answer "About" Return
  if [ -z "$(shown_window About)" ]; then
    pass "Enter closes the about box"
  else
    fail "the about box is still open"
  fi
else
  fail "no about box"
fi

click_control "$id" BitBtn1
wait_for "the program to end on Close" program_ended || fail "the program still runs after Close"
stop_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_file "nothing saved on closing" "$app/dorvane.ini" "$expected"
expect_eq "nothing on standard error" "" "$(program_stderr)"

e2e_finish
