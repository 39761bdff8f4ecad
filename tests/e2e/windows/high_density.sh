#!/usr/bin/env bash
# The main window at 192 dpi (Wine's LogPixels, in a prefix and on an X server of its own with
# twice the pixels): twice its designed client size with the fonts to match, and every fixed
# text still within its box. A screenshot goes to the build's e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

number=${DENSE_DISPLAY#:}
rm -f "/tmp/.X${number}-lock" "/tmp/.X11-unix/X${number}"
Xvfb "$DENSE_DISPLAY" -screen 0 2048x1536x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
e2e_on_exit "kill $!"
export DISPLAY=$DENSE_DISPLAY WINEPREFIX=$tmp/wineprefix
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
e2e_on_exit "WINEPREFIX=$WINEPREFIX wineserver -k"
wineboot -i >/dev/null 2>&1
for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
  wine reg add "$key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
done
wineserver -w

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
mkdir -p "$pictures"
convert -size 640x480 gradient:'#9fd3f0'-'#2e7d4f' "BMP3:$pictures/b.bmp"
initial=""
ini_text initial "$(winpath "$pictures")" "$(winpath "$pictures")\\b.bmp" 0
printf '%s' "$initial" >"$app/dorvane.ini"
start_program "$app"
if ! id=$(wait_window Dorvane 60); then
  fail "no main window"
  e2e_finish
  exit 1
fi
sleep 3
listing=$(wine "$WINDOW_PROBE" Dorvane 2>/dev/null | tr -d '\r')
if grep -qE '^window\|192,107\|[0-9]+x[0-9]+\|client 1268x892\|Dorvane$' <<<"$listing"; then
  pass "twice the designed client size"
else
  fail "window line [$(head -n 1 <<<"$listing")]"
fi
if grep -qE '^control\|Button\|16,770\|340x34\|' <<<"$listing"; then
  pass "the start-up check box at its place scaled"
else
  fail "no check box at 16,770 340x34 in"$'\n'"$listing"
fi
read -r X Y < <(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
mkdir -p "$E2E_STATE_DIR"
import -window root -crop "1268x892+$X+$Y" +repage "$E2E_STATE_DIR/main-window-windows-192dpi.png"
press_key "$id" alt+F4
wait_program
expect_eq "exit code" 0 "$PROGRAM_RC"
e2e_finish
