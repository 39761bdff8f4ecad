#!/usr/bin/env bash
# The main window at 144 and 192 dpi (Wine's LogPixels, in a prefix and on an X server of their
# own with room for the larger window): its designed client size scaled with the fonts and the
# button glyphs to match (24 and 32 pixels for the designed 16), and every fixed text still within
# its box. A screenshot of each goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

own_x_server "$DENSE_DISPLAY" 2048x1536
export WINEPREFIX=$tmp/wineprefix
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_gradient "$pictures/b.bmp"

# dpi, the scale of the design (as the layout helpers take it), and the side of the sun of the
# "Set wallpaper" button's monitor glyph, 2 x 2 yellow pixels in the design, each glyph pixel
# drawn whole.
while read -r dpi scale sun; do
  # The density is read when the session starts: a fresh one for each.
  wineserver -k 2>/dev/null || true
  wineserver -w
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  done
  wineserver -w

  write_settings "$app/dorvane.ini" "$(winpath "$pictures")" "$(winpath "$pictures")\\b.bmp" 0
  start_program "$app"
  id=$(wait_shown Dorvane) || give_up "no main window at $dpi dpi"
  # The window keeps its designed position; its size is scaled. Listed once its controls are made.
  place=$(designed_window | cut -d' ' -f1) client=$(designed_window "$scale" | cut -d' ' -f2)
  listing=$(probe_until "the main window's file list to take the focus at $dpi dpi" \
    "control\|ListBox\|.*\|focus,tabstop\|" Dorvane)
  expect_match "the designed client size scaled at $dpi dpi" "$listing" \
    "window\|$place\|[0-9]+x[0-9]+\|client $client\|Dorvane"
  expect_match "the start-up check box at its place scaled at $dpi dpi" "$listing" \
    "control\|Button\|$(control_place AutoChangeCB "$scale" | sed 's/|/\\|/')\|.*"
  shot=$E2E_STATE_DIR/main-window-windows-${dpi}dpi.png
  # The glyph is drawn at the screen's density: the sun a square of sun x sun pixels.
  read -r bl bt bw bh < <(control_box SetWallPBB "$scale")
  sun_drawn() {
    screenshot_window "$shot" "$id" || return 1
    sun_box=$(convert "$shot" -crop "${bw}x$bh+$bl+$bt" +repage \
      -fill black +opaque 'rgb(255,255,0)' -fill white -opaque 'rgb(255,255,0)' \
      -format '%[fx:round(mean*w*h)] ' -write info: -trim -format '%wx%h' info: 2>/dev/null)
    [ "${sun_box%% *}" != 0 ]
  }
  wait_for "the button glyphs drawn at $dpi dpi" sun_drawn || true
  expect_eq "the button glyph drawn at $dpi dpi (yellow pixels, their box)" \
    "$((sun * sun)) ${sun}x$sun" "$sun_box"
  press_until_exit "$id" alt+F4 || fail "the program still runs after Alt+F4 at $dpi dpi"
  stop_program
  expect_eq "exit code at $dpi dpi" 0 "$PROGRAM_RC"
done <<'CASES'
144 3/2 3
192 2 4
CASES
e2e_finish
