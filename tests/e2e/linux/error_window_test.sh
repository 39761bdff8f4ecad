#!/usr/bin/env bash
# The error window of an unattended run. Without a display its texts go to standard error and the
# run ends with 0. Under X: caption, place and size, the icon and the error text drawn; Escape
# leaves it open, Enter and the close box end the program with 0. A failed start-up shows the
# "Error" box and ends with 217. A screenshot of the window goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

# start_program DIR ARG...: starts DIR/dorvane in the background; PROGRAM_PID is its process.
start_program() {
  local dir=$1
  shift
  timeout 60 "$dir/dorvane" "$@" >/dev/null 2>"$E2E_ROOT/stderr" &
  PROGRAM_PID=$!
}
wait_program() {
  PROGRAM_RC=0
  wait "$PROGRAM_PID" || PROGRAM_RC=$?
}
# press_until_gone WINDOW KEY: presses KEY in WINDOW until the program ends (a key that comes
# before the window is ready is lost).
press_until_gone() {
  for _ in $(seq 20); do
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool key "$2" 2>/dev/null || true
    for _ in $(seq 10); do
      kill -0 "$PROGRAM_PID" 2>/dev/null || return 0
      sleep 0.1
    done
  done
}
# pixel IMAGE X Y: srgb(r,g,b) of a pixel.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }

app=$tmp/app
install_program "$app"
missing="$tmp/no such & picture.bmp"

expect_eq "without a display: exit code" 0 "$(DISPLAY='' run_program "$app" "$missing")"
expect_eq "without a display: the window's texts" \
  "Dorvane error"$'\n'"Can't find : $missing"$'\n'"Run Dorvane and correct problem" \
  "$(program_stderr)"

start_program "$app" "$missing"
if id=$(wait_window "Dorvane error" 30); then
  pass "error window shown"
  geometry=$(xdotool getwindowgeometry "$id")
  expect_eq "position and client size" "319,111 370x130" \
    "$(sed -n 's/ *Position: \([0-9,]*\).*/\1/p; s/ *Geometry: //p' <<<"$geometry" | paste -sd ' ')"
  sleep 1  # drawn
  shot=$E2E_STATE_DIR/error-window-linux.png
  mkdir -p "$E2E_STATE_DIR"
  import -window root -crop 370x130+319+111 +repage "$shot"
  # The sun of the icon, at 21,9 within it.
  expect_eq "icon shown at 12,28" "srgb(255,214,50)" "$(pixel "$shot" 33 37)"
  colours=$(convert "$shot" -crop 309x45+54+28 +repage -format "%k" info:)
  if [ "$colours" -gt 2 ]; then pass "error text drawn"; else fail "error box holds $colours colours"; fi

  xdotool windowfocus "$id" 2>/dev/null || true
  xdotool key Escape
  sleep 1
  if kill -0 "$PROGRAM_PID" 2>/dev/null; then pass "Escape leaves the window open"; else fail "Escape closed the window"; fi
  press_until_gone "$id" Return
else
  fail "no error window"
fi
wait_program
expect_eq "exit code after Enter" 0 "$PROGRAM_RC"

start_program "$app" "$missing"
if id=$(wait_window "Dorvane error" 30); then
  for _ in $(seq 20); do
    "$WM_CLOSE" "$id"
    sleep 0.5
    kill -0 "$PROGRAM_PID" 2>/dev/null || break
  done
fi
wait_program
expect_eq "exit code after the close box" 0 "$PROGRAM_RC"

# The start-up error report: a program folder that takes no settings file, with the user's
# configuration folder inside it.
locked=$tmp/locked
install_program "$locked"
if mount --bind -o ro "$locked" "$locked"; then
  e2e_on_exit "umount '$locked' 2>/dev/null || umount -l '$locked'"
  XDG_CONFIG_HOME=$locked/config start_program "$locked" "$missing"
  if id=$(wait_window "Error" 30); then
    pass "start-up error box shown"
    press_until_gone "$id" Return
  else
    fail "no start-up error box"
  fi
  wait_program
  expect_eq "exit code after a failed start-up" 217 "$PROGRAM_RC"
else
  fail "cannot mount $locked read-only (the test needs root)"
fi

e2e_finish
