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
mkdir -p "$tmp/bin"
# shellcheck disable=SC2016  # $1 belongs to the stand-in
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$tmp/opened" >"$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
export PATH="$tmp/bin:$PATH"

start_program() {
  local dir=$1
  shift
  timeout 120 "$dir/dorvane" "$@" >/dev/null 2>"$E2E_ROOT/stderr" &
  PROGRAM_PID=$!
}
wait_program() {
  PROGRAM_RC=0
  wait "$PROGRAM_PID" || PROGRAM_RC=$?
}
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# click X Y: a left click at a point of the screen.
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
# answer TITLE KEY: presses KEY in the window TITLE once it is there.
answer() {
  local id
  if ! id=$(wait_window "$1" 20); then
    fail "no window \"$1\""
    return 1
  fi
  sleep 0.3
  xdotool windowfocus "$id" 2>/dev/null || true
  xdotool key "$2"
  for _ in $(seq 50); do
    [ -z "$(xdotool search --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
}
# geometry TITLE: "LEFT,TOP WIDTHxHEIGHT" of the shown window TITLE.
geometry() {
  local id
  id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
  xdotool getwindowgeometry "$id" |
    sed -n 's/ *Position: \([0-9,]*\).*/\1/p; s/ *Geometry: //p' | paste -sd ' '
}

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_bitmap "$pictures/a.bmp" red
convert -size 640x480 gradient:'#9fd3f0'-'#2e7d4f' "BMP3:$pictures/b.bmp"
initial="" expected=""  # set by ini_text
ini_text initial "$pictures" "" 0
printf '%s' "$initial" >"$app/dorvane.ini"
link="$XDG_CONFIG_HOME/autostart/Dorvane AUTO mode.desktop"

# The window's client area lies at 192,107 (no window manager draws a frame here); the points below
# are the designed places of the controls within it.
X=192 Y=107
start_program "$app"
if ! id=$(wait_window "Dorvane" 30); then
  fail "no main window"
  e2e_finish
  exit 1
fi
pass "main window shown"
sleep 1
expect_eq "position and client size" "192,107 634x446" "$(geometry Dorvane)"

# The preview area is the shadow colour until a bitmap is selected.
shot=$E2E_ROOT/shot.png
import -window root "$shot"
empty_preview=$(pixel "$shot" $((X + 224)) $((Y + 185)))

# Select a.bmp, the first entry of the file list (its top at 5,176 in the right-hand column).
click $((X + 449 + 40)) $((Y + 176 + 8))
import -window root "$shot"
expect_eq "a.bmp previewed" "srgb(255,0,0)" "$(pixel "$shot" $((X + 224)) $((Y + 185)))"
# 64 x 48 fills the 437 x 312 box as 416 x 312, centred in the 447 x 322 image at 1,24.
expect_eq "preview's left margin" "$empty_preview" "$(pixel "$shot" $((X + 1 + 14)) $((Y + 185)))"
expect_eq "preview's left edge" "srgb(255,0,0)" "$(pixel "$shot" $((X + 1 + 16)) $((Y + 185)))"

# "Set wallpaper", at 3,3 in Panel6 (5,4 in Panel4, 1,346 in the preview side).
click $((X + 1 + 5 + 3 + 50)) $((Y + 346 + 4 + 3 + 13))
expect_eq "wallpaper set" "'file://$pictures/a.bmp'" "$(gsettings_get "$XDG_CONFIG_HOME" picture-uri)"
ini_text expected "$pictures" "$pictures/a.bmp" 0
expect_file "WCur stored" "$app/dorvane.ini" "$expected"

# "Random" in the choice method group at 5,39 in Panel4.
click $((X + 1 + 5 + 40)) $((Y + 346 + 39 + 42))
ini_text expected "$pictures" "$pictures/a.bmp" 1
expect_file "method stored" "$app/dorvane.ini" "$expected"

# The start-up check box at 8,385 in the right-hand column: OK, then Cancel, then OK.
checkbox_x=$((X + 449 + 8 + 7)) checkbox_y=$((Y + 385 + 8))
click "$checkbox_x" "$checkbox_y"
answer "Confirm" Return
if [ -f "$link" ] && grep -q "^Exec=.*$app/dorvane.* AUTO\$" "$link"; then
  pass "OK: autostart entry written"
else
  fail "OK: no autostart entry at $link"
fi
click "$checkbox_x" "$checkbox_y"
answer "Confirm" Escape
if [ -f "$link" ]; then pass "Cancel: entry kept"; else fail "Cancel deleted the entry"; fi
click "$checkbox_x" "$checkbox_y"  # still checked after Cancel: this click asks to disable
answer "Confirm" Return
expect_no_file "OK: entry deleted" "$link"
expect_file "the check box writes no settings" "$app/dorvane.ini" "$expected"

# Select the gradient for the screenshot.
click $((X + 449 + 40)) $((Y + 176 + 8 + 13))
sleep 0.5
mkdir -p "$E2E_STATE_DIR"
import -window root -crop 634x446+$X+$Y +repage "$E2E_STATE_DIR/main-window-linux.png"

# The about box, centred on the 1024 x 768 screen.
click $((X + 1 + 372 + 33)) $((Y + 346 + 7 + 13))
if about=$(wait_window "About" 20); then
  pass "about box shown"
  sleep 1
  expect_eq "about box centred" "392,284 240x199" "$(geometry About)"
  import -window root -crop 240x199+392+284 +repage "$E2E_STATE_DIR/about-box-linux.png"
  # The links at 16,67 and 16,91 in the panel at 8,8.
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 67 + 11))
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 91 + 11))
  click $((392 + 8 + 16 + 96)) $((284 + 8 + 67 + 11))
  for _ in $(seq 30); do
    [ "$(wc -l <"$tmp/opened" 2>/dev/null || echo 0)" -ge 3 ] && break
    sleep 0.1
  done
  expect_eq "links opened" "mailto:contact@example.org http://www.example.org mailto:contact@example.org" \
    "$(paste -sd ' ' "$tmp/opened" 2>/dev/null)"
  xdotool windowfocus "$about" 2>/dev/null || true
  xdotool key Escape
  sleep 1
  if [ -n "$(xdotool search --name '^About$' 2>/dev/null)" ]; then
    pass "Escape leaves the about box open"
  else
    fail "Escape closed the about box"
  fi
  answer "About" Return
  if [ -z "$(xdotool search --name '^About$' 2>/dev/null)" ]; then
    pass "Enter closes the about box"
  else
    fail "the about box is still open"
  fi
else
  fail "no about box"
fi

# Close, at 6,9 in Panel3 (1,404 in the right-hand column).
click $((X + 449 + 1 + 6 + 80)) $((Y + 404 + 9 + 12))
for _ in $(seq 50); do
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
wait_program
expect_eq "exit code after Close" 0 "$PROGRAM_RC"
expect_file "nothing saved on closing" "$app/dorvane.ini" "$expected"
expect_eq "nothing on standard error" "" "$(cat "$E2E_ROOT/stderr")"

e2e_finish
