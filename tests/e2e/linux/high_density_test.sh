#!/usr/bin/env bash
# The main window on a screen of twice the density (Qt scaling by 2, on an X server of its own with
# twice the pixels): laid out as at 96 dpi, twice as large in screen pixels, "Screen:" names the
# screen's own size and the preview is drawn in screen pixels. A screenshot goes to the build's
# e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export XDG_CONFIG_HOME=$tmp/config QT_SCALE_FACTOR=2

number=${DENSE_DISPLAY#:}
rm -f "/tmp/.X${number}-lock" "/tmp/.X11-unix/X${number}"
Xvfb "$DENSE_DISPLAY" -screen 0 2048x1536x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
e2e_on_exit "kill $!"
export DISPLAY=$DENSE_DISPLAY
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
mkdir -p "$pictures"
convert -size 640x480 gradient:'#9fd3f0'-'#2e7d4f' "BMP3:$pictures/b.bmp"
initial=""
ini_text initial "$pictures" "$pictures/b.bmp" 0
printf '%s' "$initial" >"$app/dorvane.ini"
timeout 120 "$app/dorvane" >/dev/null 2>"$E2E_ROOT/stderr" &
program_pid=$!
id=""
for _ in $(seq 200); do
  id=$(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null | head -n 1 || true)
  [ -n "$id" ] && break
  sleep 0.1
done
if [ -z "$id" ]; then
  fail "no main window"
  e2e_finish
  exit 1
fi
pass "main window shown"
sleep 2
expect_eq "place and size in screen pixels" "384,214 1268x892" \
  "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x "," y " " w "x" h }')"

shot=$E2E_ROOT/shot.png
import -window root -crop 1268x892+384+214 +repage "$shot"
# The preview's 640 x 480 gradient fitted to the 874 x 624 box of screen pixels: 832 x 624, centred
# in the 894 x 644 image at 2,48; its rows change colour at every screen pixel, not every second.
left=$((2 + (894 - 832) / 2)) top=$((48 + (644 - 624) / 2))
pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
expect_eq "preview's left edge" "$(pixel $((left + 2)) $((top + 300)))" "$(pixel $((left + 400)) $((top + 300)))"
if [ "$(pixel $((left + 400)) $((top + 300)))" != "$(pixel $((left + 400)) $((top + 301)))" ] ||
  [ "$(pixel $((left + 400)) $((top + 301)))" != "$(pixel $((left + 400)) $((top + 302)))" ]; then
  pass "preview drawn in screen pixels"
else
  fail "preview rows doubled"
fi
mkdir -p "$E2E_STATE_DIR"
cp "$shot" "$E2E_STATE_DIR/main-window-linux-2x.png"

kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
e2e_finish
