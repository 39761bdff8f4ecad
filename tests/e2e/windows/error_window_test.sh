#!/usr/bin/env bash
# The error window of an unattended run: its caption, place and size, its controls with their
# texts (the error text exactly as given, "&" included), the focus on OK; Escape leaves it open,
# Enter and Alt+F4 close it and end the program with exit code 0. A failed start-up shows the
# "Error" box and ends with 217. A screenshot of the window goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
missing=$(winpath "$tmp/no such & picture.bmp")

start_program "$app" "$missing"
if id=$(wait_shown "Dorvane error"); then
  pass "error window shown"
  # Listed once its controls are made and OK has the focus.
  listing=$(probe_until "the error window's OK button to take the focus" \
    'control\|Button\|.*\|focus,.*\|OK' "Dorvane error")
  # Outer position 319,111; the frame's size is the system's, the client area is 370 x 130.
  case "$(head -n 1 <<<"$listing")" in
    "window|319,111|"*"|client 370x130|Dorvane error") pass "caption, position and client size" ;;
    *) fail "window line [$(head -n 1 <<<"$listing")]" ;;
  esac
  # Labels take the size of their text in the font that the system has for "MS Sans Serif".
  expect_match "heading" "$listing" 'control\|Static\|12,7\|[0-9]+x1[0-9]\|\|Dorvane error'
  expect_match "advice" "$listing" \
    'control\|Static\|12,80\|[0-9]+x1[0-9]\|\|Run Dorvane and correct problem'
  expect_line "icon" "$listing" "control|DorvaneImage|12,28|32x32||"
  expect_line "OK button, focused" "$listing" "control|Button|288,96|75x25|focus,tabstop,ownerdraw|OK"
  expect_line "error text, exactly" "$listing" \
    "control|Static|52,26|313x49|sunken,wrap|Can't find : $missing"
  expect_eq "controls in creation order" "Dorvane error|Run Dorvane and correct problem||OK|Can't find : $missing" \
    "$(sed -n 's/^control|.*|//p' <<<"$listing" | paste -sd '|')"

  shot=$E2E_STATE_DIR/error-window-windows.png
  # The sun of the icon, at 21,9 within it, once the window is drawn.
  icon_drawn() { screenshot_window "$shot" "$id" && [ "$(pixel "$shot" 33 37)" == "srgb(255,214,50)" ]; }
  wait_for "the error window's icon to be drawn" icon_drawn || true
  expect_eq "icon shown at 12,28" "srgb(255,214,50)" "$(pixel "$shot" 33 37)"

  # Nothing can show that a key did nothing; a second's wait gives the window the time to act on
  # it, and the steps that follow wait for what they need.
  press_key "$id" Escape
  sleep 1
  if program_running && [ -n "$(probe "Dorvane error")" ]; then
    pass "Escape leaves the window open"
  else
    fail "Escape closed the window"
  fi
  close_box "Dorvane error" || true
else
  fail "no error window"
  stop_program
fi
wait_program
expect_eq "exit code after Enter" 0 "$PROGRAM_RC"

start_program "$app" "$missing"
close_box "Dorvane error" alt+F4 || true
wait_program
expect_eq "exit code after Alt+F4" 0 "$PROGRAM_RC"

# The start-up error report: a program folder that takes no settings file, nor the profile's
# folder where the settings would go then.
locked=$tmp/locked
install_program "$locked"
if read_only_mount "$locked" && lock_profile_settings; then
  start_program "$locked" "$missing"
  if wait_shown "Error" >/dev/null; then
    listing=$(probe_until "the start-up error box's text" \
      'control\|Static\|.*\|Runtime error 217 at [0-9A-F]{8}' "Error")
    if grep -qE '^control\|Static\|.*\|Runtime error 217 at [0-9A-F]{8}$' <<<"$listing"; then
      pass "start-up error text"
    else
      fail "start-up error box reads"$'\n'"$listing"
    fi
    close_box "Error" || true
  else
    fail "no start-up error box"
    stop_program
  fi
  wait_program
  expect_eq "exit code after a failed start-up" 217 "$PROGRAM_RC"
fi

e2e_finish
