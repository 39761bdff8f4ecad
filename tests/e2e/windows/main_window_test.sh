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
mkdir -p "$tmp/bin"
for opener in xdg-email xdg-open; do
  # shellcheck disable=SC2016  # $1 belongs to the stand-in
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$tmp/opened" >"$tmp/bin/$opener"
  chmod +x "$tmp/bin/$opener"
done
export PATH="$tmp/bin:$PATH"

probe() { wine "$WINDOW_PROBE" "$1" 2>/dev/null | tr -d '\r' || true; }
expect_line() {
  if grep -qxF -- "$3" <<<"$2"; then pass "$1"; else fail "$1: no line [$3] in"$'\n'"$2"; fi
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
# origin TITLE: "X Y", the screen position of the client area of the shown window TITLE.
origin() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'
}
# answer TITLE KEY: presses KEY in the window TITLE once it is there, until it has gone.
answer() {
  local id
  if ! id=$(wait_window "$1" 20); then
    fail "no window \"$1\""
    return 1
  fi
  for _ in $(seq 10); do
    press_key "$id" "$2"
    for _ in $(seq 10); do
      [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
      sleep 0.1
    done
  done
}
# ask_text WHAT TEXT: the "Confirm" box asks TEXT.
ask_text() {
  wait_window "Confirm" 20 >/dev/null || true
  local box
  box=$(probe Confirm)
  if awk -F'|' -v text="$2" '$1 == "control" && $2 == "Static" && $NF == text { found = 1 }
                             END { exit !found }' <<<"$box"; then
    pass "$1"
  else
    fail "$1: no [$2] in"$'\n'"$box"
  fi
}
lnk_field() { lnkinfo "$link" 2>/dev/null | sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" | head -n 1; }

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
mkdir -p "$pictures"
convert -size 64x48 xc:red "BMP3:$pictures/a.bmp"
convert -size 640x480 gradient:'#9fd3f0'-'#2e7d4f' "BMP3:$pictures/b.bmp"
dir=$(winpath "$pictures")
initial="" expected=""  # set by ini_text
ini_text initial "$dir" "" 0
printf '%s' "$initial" >"$app/dorvane.ini"

start_program "$app"
if ! wait_window "Dorvane" 30 >/dev/null; then
  fail "no main window"
  e2e_finish
  exit 1
fi
pass "main window shown"
sleep 2
listing=$(probe Dorvane)
expect_eq "caption, position and size" "window|192,107|642x473|client 634x446|Dorvane" \
  "$(head -n 1 <<<"$listing")"
# A label sizes itself to its text in whatever font stands in for the design font.
expect_line "screen size" "$listing" "$(grep -m1 '^control|Static|10,5|[0-9]*x[0-9]*||' <<<"$listing" | sed 's/||.*//')||Screen: 1024x768"
expect_line "file list focused" "$listing" "control|ListBox|5,176|174x203|focus,tabstop|"
expect_line "directory on show" "$listing" \
  "control|Static|9,33|$(sed -n 's/^control|Static|9,33|\([0-9x]*\)||.*/\1/p' <<<"$listing")||$dir"
if grep -qF "|Walpaper directory: $dir" <<<"$listing" && grep -qE '\|Current wallpaper: $' <<<"$listing"; then
  pass "current options"
else
  fail "current options in"$'\n'"$listing"
fi
read -r X Y < <(origin Dorvane)

shot=$E2E_ROOT/shot.png
import -window root "$shot"
empty_preview=$(pixel "$shot" $((X + 224)) $((Y + 185)))

# Select a.bmp, the first entry of the file list (at 5,176 in the right-hand column at 449,0).
click $((X + 449 + 40)) $((Y + 176 + 8))
listing=$(probe Dorvane)
expect_line "selected file named" "$listing" "control|Static|112,8|$(sed -n 's/^control|Static|112,8|\([0-9x]*\)||.*/\1/p' <<<"$listing")||a.bmp"
if grep -qE '^control\|Static\|151,5\|[0-9]+x[0-9]+\|\|Picture: 64x48$' <<<"$listing"; then
  pass "picture size shown"
else
  fail "no picture size in"$'\n'"$listing"
fi
import -window root "$shot"
expect_eq "a.bmp previewed" "srgb(255,0,0)" "$(pixel "$shot" $((X + 224)) $((Y + 185)))"
expect_eq "preview's left margin" "$empty_preview" "$(pixel "$shot" $((X + 1 + 14)) $((Y + 185)))"
expect_eq "preview's left edge" "srgb(255,0,0)" "$(pixel "$shot" $((X + 1 + 16)) $((Y + 185)))"

# "Set wallpaper", at 3,3 in Panel6 (5,4 in Panel4, 1,346 in the preview side).
click $((X + 1 + 5 + 3 + 50)) $((Y + 346 + 4 + 3 + 13))
expect_eq "wallpaper set" "$dir\\a.bmp" "$(wine_wallpaper)"
ini_text expected "$dir" "$dir\\a.bmp" 0
expect_file "WCur stored" "$app/dorvane.ini" "$expected"
if grep -qF "|Current wallpaper: $dir\\a.bmp" <<<"$(probe Dorvane)"; then
  pass "current wallpaper shown"
else
  fail "current wallpaper not shown"
fi

# "Random" in the choice method group at 5,39 in Panel4.
click $((X + 1 + 5 + 40)) $((Y + 346 + 39 + 42))
ini_text expected "$dir" "$dir\\a.bmp" 1
expect_file "method stored" "$app/dorvane.ini" "$expected"

# The start-up check box at 8,385 in the right-hand column: OK, then Cancel, then OK.
checkbox_x=$((X + 449 + 8 + 7)) checkbox_y=$((Y + 385 + 8))
click "$checkbox_x" "$checkbox_y"
ask_text "the question" "Enable autochange wallpaper On StartUp?"
answer "Confirm" Return
expect_eq "OK: shortcut to the program" "$(winpath "$app")\\dorvane.exe" "$(lnk_field 'Local path')"
expect_eq "OK: shortcut arguments" AUTO "$(lnk_field 'Command line arguments')"
click "$checkbox_x" "$checkbox_y"
answer "Confirm" Escape
if [ -f "$link" ]; then pass "Cancel: shortcut kept"; else fail "Cancel deleted the shortcut"; fi
click "$checkbox_x" "$checkbox_y"  # still checked after Cancel: this click asks to disable
ask_text "after Cancel the box is still checked" "Disable autochange wallpaper On StartUp?"
answer "Confirm" Return
expect_no_file "OK: shortcut deleted" "$link"
expect_file "the check box writes no settings" "$app/dorvane.ini" "$expected"

# The gradient, for the screenshot.
click $((X + 449 + 40)) $((Y + 176 + 8 + 13))
sleep 0.5
mkdir -p "$E2E_STATE_DIR"
import -window root -crop "634x446+$X+$Y" +repage "$E2E_STATE_DIR/main-window-windows.png"

# The about box, centred on the 1024 x 768 screen.
click $((X + 1 + 372 + 33)) $((Y + 346 + 7 + 13))
if wait_window "About" 20 >/dev/null; then
  pass "about box shown"
  sleep 1
  about=$(probe About)
  if grep -qE '^window\|[0-9]+,[0-9]+\|[0-9]+x[0-9]+\|client 240x199\|About$' <<<"$about"; then
    IFS='|,x' read -r _ left top width height _ <<<"$(head -n 1 <<<"$about")"
    expect_eq "about box centred" "$(((1024 - width) / 2)),$(((768 - height) / 2))" "$left,$top"
  else
    fail "about box line [$(head -n 1 <<<"$about")]"
  fi
  expect_eq "about box texts" "||Dorvane|Author:|The Dorvane developers|Dec. 2026|Version 1.0.0|contact@example.org|www.example.org|OK" \
    "$(sed -n 's/^control|[^|]*|[^|]*|[^|]*|[^|]*|//p' <<<"$about" | paste -sd '|')"
  expect_line "OK focused" "$about" "control|Button|86,165|75x25|focus,tabstop,ownerdraw|OK"
  read -r AX AY < <(origin About)
  import -window root -crop "240x199+$AX+$AY" +repage "$E2E_STATE_DIR/about-box-windows.png"
  # The links at 16,67 and 16,91 in the panel at 8,8.
  click $((AX + 8 + 16 + 96)) $((AY + 8 + 67 + 11))
  click $((AX + 8 + 16 + 96)) $((AY + 8 + 91 + 11))
  for _ in $(seq 100); do
    [ "$(wc -l <"$tmp/opened" 2>/dev/null || echo 0)" -ge 2 ] && break
    sleep 0.1
  done
  expect_eq "mail link" "mailto:contact@example.org" "$(grep -m1 mailto "$tmp/opened" 2>/dev/null)"
  expect_eq "web link" "http://www.example.org/" "$(grep -m1 www "$tmp/opened" 2>/dev/null)"
  press_key "$(wait_window About 5)" Escape
  sleep 1
  if [ -n "$(probe About)" ]; then pass "Escape leaves the about box open"; else fail "Escape closed it"; fi
  # One press only: once the box has gone the main window is active again, with the focus on
  # "About", and a second Enter would open the box anew.
  press_key "$(wait_window About 5)" Return
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^About$' 2>/dev/null)" ] && break
    sleep 0.2
  done
  if [ -z "$(probe About)" ]; then pass "Enter closes the about box"; else fail "the about box is still open"; fi
  expect_eq "the main window is active again" "Dorvane" "$(probe --active)"
else
  fail "no about box"
fi

# Close, at 6,9 in Panel3 (1,404 in the right-hand column).
click $((X + 449 + 1 + 6 + 80)) $((Y + 404 + 9 + 12))
for _ in $(seq 100); do
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
wait_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_file "nothing saved on closing" "$app/dorvane.ini" "$expected"

e2e_finish
