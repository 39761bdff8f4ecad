#!/usr/bin/env bash
# The error window of an unattended run. Without a display its texts go to standard error and the
# run ends with 1, since nobody saw them. Under X: caption, place and size, the icon and the error text drawn; Escape
# leaves it open, Enter and the close box end the program with 0. A failed start-up shows the
# "Error" box and ends with 217. A screenshot of the window goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
missing="$tmp/no such & picture.bmp"

expect_eq "without a display: exit code" 1 "$(DISPLAY='' run_program "$app" "$missing")"
expect_eq "without a display: the window's texts" \
  "Dorvane error"$'\n'"Can't find : $missing"$'\n'"Run Dorvane and correct problem" \
  "$(program_stderr)"

start_program "$app" "$missing"
if id=$(wait_shown "Dorvane error"); then
  pass "error window shown"
  await_eq "position and client size" "319,111 370x130" window_geometry "$id"
  shot=$E2E_STATE_DIR/error-window-linux.png
  # text_colours: the colours of the error text's box in the screenshot.
  text_colours() { convert "$shot" -crop 309x45+54+28 +repage -format "%k" info:; }
  # Drawn: the sun of the icon, at 21,9 within it, and the error text.
  drawn() {
    screenshot_window "$shot" "$id" && [ "$(pixel "$shot" 33 37)" == "srgb(255,214,50)" ] &&
      [ "$(text_colours)" -gt 2 ]
  }
  wait_for "the error window to be drawn" drawn || true
  expect_eq "icon shown at 12,28" "srgb(255,214,50)" "$(pixel "$shot" 33 37)"
  colours=$(text_colours)
  if [ "$colours" -gt 2 ]; then pass "error text drawn"; else fail "error box holds $colours colours"; fi

  # Nothing can show that a key did nothing; a second's wait gives the window the time to act on
  # it, and the steps that follow wait for what they need.
  press_key "$id" Escape
  sleep 1
  if program_running; then pass "Escape leaves the window open"; else fail "Escape closed the window"; fi
  press_until_exit "$id" Return || fail "the program still runs after Return"
else
  fail "no error window"
fi
stop_program
expect_eq "exit code after Enter" 0 "$PROGRAM_RC"

start_program "$app" "$missing"
if id=$(wait_shown "Dorvane error"); then
  # Asked again every few seconds while the program runs: a request that comes before the window
  # is ready is lost.
  deadline=$((SECONDS + E2E_WAIT))
  while program_running && [ "$SECONDS" -lt "$deadline" ]; do
    # A request after the window went, while the program is still ending, finds no window.
    "$WM_CLOSE" "$id" 2>/dev/null || true
    _poll 3 program_ended || true
  done
  program_ended || fail "the program still runs after the close box"
else
  fail "no error window"
fi
stop_program
expect_eq "exit code after the close box" 0 "$PROGRAM_RC"

# The start-up error report: a program folder that takes no settings file, with the user's
# configuration folder inside it.
locked=$tmp/locked
install_program "$locked"
if read_only_mount "$locked"; then
  XDG_CONFIG_HOME=$locked/config start_program "$locked" "$missing"
  close_box "Error" || true
  stop_program
  expect_eq "exit code after a failed start-up" 217 "$PROGRAM_RC"
fi

e2e_finish
