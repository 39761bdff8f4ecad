#!/usr/bin/env bash
# The main window driven as a person would: its place, size and controls read back with
# window_probe; selecting a bitmap previews it and names it with its size; "Set wallpaper" makes it
# the profile's wallpaper and stores it; the choice method is stored; the start-up check box asks,
# and OK writes (read back with lnkinfo) or deletes the shortcut while Cancel leaves it; the about
# box opens centred with its texts, its links go to the system's mail and web programs, Escape
# leaves it open and Enter closes it; Close ends the program with 0 and writes nothing.
# Screenshots of the main window and the about box go to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

# The Startup folder for this test, in both places (see keep_startup_folder).
explorer=$EXPLORER_KEY
startup=$tmp/startup
mkdir -p "$startup"
keep_startup_folder
wine reg add "$explorer\Shell Folders" /v Startup /t REG_SZ /d "$(winpath "$startup")" /f >/dev/null 2>&1
wine reg add "$explorer\User Shell Folders" /v Startup /t REG_EXPAND_SZ /d "$(winpath "$startup")" \
  /f >/dev/null 2>&1
link="$startup/Dorvane AUTO mode.lnk"

# Wine hands mail addresses to xdg-email and web addresses to xdg-open; nothing here could open
# them, so stand-ins record what they get.
record_commands "$tmp/opened" xdg-email xdg-open

# ask_text WHAT TEXT: the "Confirm" box asks TEXT.
ask_text() {
  local box
  wait_shown "Confirm" >/dev/null || true
  box=$(probe_until "the \"Confirm\" box's text" 'control\|Static\|.*' Confirm)
  if awk -F'|' -v text="$2" '$1 == "control" && $2 == "Static" && $NF == text { found = 1 }
                             END { exit !found }' <<<"$box"; then
    pass "$1"
  else
    fail "$1: no [$2] in"$'\n'"$box"
  fi
}

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_bitmap "$pictures/a.bmp" red
make_gradient "$pictures/b.bmp"
dir=$(winpath "$pictures")
initial="" expected=""  # set by ini_text
write_settings "$app/dorvane.ini" "$dir" "" 0

start_program "$app"
id=$(wait_shown "Dorvane") || give_up "no main window"
pass "main window shown"
# Listed once its controls are made and the file list, which shows the folder, has the focus.
listing=$(probe_until "the main window's file list to take the focus" \
  "control\|ListBox\|.*\|focus,tabstop\|" Dorvane)
IFS=' ' read -r place client < <(designed_window)
expect_eq "caption, position and size" "window|$place|$MAIN_WINDOW_OUTER|client $client|Dorvane" \
  "$(head -n 1 <<<"$listing")"
expect_label "screen size" "$listing" SResolL "Screen: 1024x768"
expect_line "file list focused" "$listing" "control|ListBox|$(control_place WPaperFLB)|focus,tabstop|"
expect_label "directory on show" "$listing" SetWpDirL "$dir"
if grep -qF "|Walpaper directory: $dir" <<<"$listing" && grep -qE '\|Current wallpaper: $' <<<"$listing"; then
  pass "current options"
else
  fail "current options in"$'\n'"$listing"
fi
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
listing=$(probe_until "the picture size of a.bmp" 'control\|Static\|.*\|Picture: 64x48' Dorvane)
expect_label "selected file named" "$listing" SetWpL a.bmp
expect_label "picture size shown" "$listing" PicResL "Picture: 64x48"
await_pixel "a.bmp previewed" "$shot" "$middle_x" "$middle_y" "srgb(255,0,0)"
expect_eq "preview's left margin" "$empty_preview" "$(pixel "$shot" $((X + image_left + 14)) "$middle_y")"
expect_eq "preview's left edge" "srgb(255,0,0)" "$(pixel "$shot" $((X + image_left + 16)) "$middle_y")"

click_control "$id" SetWallPBB
await_eq "wallpaper set" "$dir\\a.bmp" wine_wallpaper
ini_text expected "$dir" "$dir\\a.bmp" 0
await_file "WCur stored" "$app/dorvane.ini" "$expected"
current=$(probe_until "a current wallpaper on show" 'control\|.*\|Current wallpaper: .+' Dorvane)
if grep -qF "|Current wallpaper: $dir\\a.bmp" <<<"$current"; then
  pass "current wallpaper shown"
else
  fail "current wallpaper not shown"
fi

# "Random", the second item of the choice method group.
click_control "$id" DorvaneMethodRG 40 42
ini_text expected "$dir" "$dir\\a.bmp" 1
await_file "method stored" "$app/dorvane.ini" "$expected"

# The start-up check box, clicked on its box: OK, then Cancel, then OK.
click_control "$id" AutoChangeCB 7 8
ask_text "the question" "Enable autochange wallpaper On StartUp?"
answer "Confirm" Return
wait_for "the shortcut to be written" test -e "$link" || true
expect_eq "OK: shortcut to the program" "$(winpath "$app")\\dorvane.exe" "$(lnk_field "$link" 'Local path')"
expect_eq "OK: shortcut arguments" AUTO "$(lnk_field "$link" 'Command line arguments')"
click_control "$id" AutoChangeCB 7 8
answer "Confirm" Escape
if [ -f "$link" ]; then pass "Cancel: shortcut kept"; else fail "Cancel deleted the shortcut"; fi
click_control "$id" AutoChangeCB 7 8  # still checked after Cancel: this click asks to disable
ask_text "after Cancel the box is still checked" "Disable autochange wallpaper On StartUp?"
answer "Confirm" Return
wait_for "the shortcut to be deleted" test ! -e "$link" || true
expect_no_file "OK: shortcut deleted" "$link"
expect_file "the check box writes no settings" "$app/dorvane.ini" "$expected"

# The gradient, the second entry, for the screenshot.
click_control "$id" WPaperFLB 40 $((8 + 13))
probe_until "the picture size of the gradient" 'control\|Static\|.*\|Picture: 640x480' Dorvane \
  >/dev/null
gradient_shown() { screenshot "$shot" && [ "$(pixel "$shot" "$middle_x" "$middle_y")" != "srgb(255,0,0)" ]; }
wait_for "the gradient in the preview" gradient_shown || true
screenshot_window "$E2E_STATE_DIR/main-window-windows.png" "$id"

# The about box, centred on the 1024 x 768 screen.
click_control "$id" AboutBB
if about=$(wait_shown "About"); then
  pass "about box shown"
  about_listing=$(probe_until "the about box's OK button to take the focus" \
    'control\|Button\|.*\|focus,.*\|OK' About)
  if grep -qE '^window\|[0-9]+,[0-9]+\|[0-9]+x[0-9]+\|client 240x199\|About$' <<<"$about_listing"; then
    IFS='|,x' read -r _ left top width height _ <<<"$(head -n 1 <<<"$about_listing")"
    expect_eq "about box centred" "$(((1024 - width) / 2)),$(((768 - height) / 2))" "$left,$top"
  else
    fail "about box line [$(head -n 1 <<<"$about_listing")]"
  fi
  expect_eq "about box texts" "||Dorvane|Author:|The Dorvane developers|Dec. 2026|Version 1.0.0|contact@example.org|www.example.org|OK" \
    "$(sed -n 's/^control|[^|]*|[^|]*|[^|]*|[^|]*|//p' <<<"$about_listing" | paste -sd '|')"
  expect_line "OK focused" "$about_listing" "control|Button|86,165|75x25|focus,tabstop,ownerdraw|OK"
  read -r AX AY < <(window_origin "$about")
  screenshot_window "$E2E_STATE_DIR/about-box-windows.png" "$about"
  # The links at 16,67 and 16,91 in the panel at 8,8.
  click $((AX + 8 + 16 + 96)) $((AY + 8 + 67 + 11))
  click $((AX + 8 + 16 + 96)) $((AY + 8 + 91 + 11))
  opened_two() { [ "$(wc -l <"$tmp/opened" 2>/dev/null || echo 0)" -ge 2 ]; }
  wait_for "both links to be handed on" opened_two || true
  expect_eq "mail link" "mailto:contact@example.org" "$(grep -m1 mailto "$tmp/opened" 2>/dev/null)"
  expect_eq "web link" "http://www.example.org/" "$(grep -m1 www "$tmp/opened" 2>/dev/null)"
  # Nothing can show that a key did nothing; a second's wait gives the box the time to act on it.
  press_key "$about" Escape
  sleep 1
  if [ -n "$(probe About)" ]; then pass "Escape leaves the about box open"; else fail "Escape closed it"; fi
  # One press only: once the box has gone the main window is active again, with the focus on
  # "About", and a second Enter would open the box anew.
  press_key "$about" Return
  wait_gone About || true
  if [ -z "$(probe About)" ]; then pass "Enter closes the about box"; else fail "the about box is still open"; fi
  await_eq "the main window is active again" "Dorvane" probe --active
else
  fail "no about box"
fi

click_control "$id" BitBtn1
wait_for "the program to end on Close" program_ended || fail "the program still runs after Close"
stop_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_file "nothing saved on closing" "$app/dorvane.ini" "$expected"

e2e_finish
