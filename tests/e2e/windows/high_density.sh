#!/usr/bin/env bash
# The main window at 192 dpi (Wine's LogPixels, in a prefix and on an X server of its own with
# twice the pixels): twice its designed client size with the fonts and the button glyphs to match,
# and every fixed text still within its box. A screenshot goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

own_x_server "$DENSE_DISPLAY" 2048x1536
export WINEPREFIX=$tmp/wineprefix
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
  wine reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
done
wineserver -w

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_gradient "$pictures/b.bmp"
write_settings "$app/dorvane.ini" "$(winpath "$pictures")" "$(winpath "$pictures")\\b.bmp" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
# The window keeps its designed position; its size is scaled. Listed once its controls are made.
place=$(designed_window | cut -d' ' -f1) client=$(designed_window 2 | cut -d' ' -f2)
listing=$(probe_until "the main window's file list to take the focus" \
  "control\|ListBox\|.*\|focus,tabstop\|" Dorvane)
expect_match "twice the designed client size" "$listing" \
  "window\|$place\|[0-9]+x[0-9]+\|client $client\|Dorvane"
expect_match "the start-up check box at its place scaled" "$listing" \
  "control\|Button\|$(control_place AutoChangeCB 2 | sed 's/|/\\|/')\|.*"
screenshot_window "$E2E_STATE_DIR/main-window-windows-192dpi.png" "$id"
# The glyphs are drawn at the screen's density too: the sun of the "Set wallpaper" button's
# monitor, 2 x 2 yellow pixels in the design, is 4 x 4 here.
read -r bl bt bw bh < <(control_box SetWallPBB 2)
yellow=$(convert "$E2E_STATE_DIR/main-window-windows-192dpi.png" -crop "${bw}x$bh+$bl+$bt" +repage \
  -fill black +opaque 'rgb(255,255,0)' -fill white -opaque 'rgb(255,255,0)' \
  -format '%[fx:round(mean*w*h)]' info:)
expect_eq "the button glyph drawn at 192 dpi" 16 "$yellow"
press_until_exit "$id" alt+F4 || fail "the program still runs after Alt+F4"
stop_program
expect_eq "exit code" 0 "$PROGRAM_RC"
e2e_finish
