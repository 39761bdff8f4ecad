#!/usr/bin/env bash
# The main window on a screen of twice the density (Qt scaling by 2, on an X server of its own with
# twice the pixels): laid out as at 96 dpi, twice as large in screen pixels, "Screen:" names the
# screen's own size and the preview is drawn in screen pixels. A screenshot goes to the build's
# e2e-state folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export XDG_CONFIG_HOME=$tmp/config QT_SCALE_FACTOR=2

own_x_server "$DENSE_DISPLAY" 2048x1536

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
make_gradient "$pictures/b.bmp"
write_settings "$app/dorvane.ini" "$pictures" "$pictures/b.bmp" 0
start_program "$app"
id=$(wait_shown Dorvane) || give_up "no main window"
pass "main window shown"
geometry=$(designed_window 2)
await_eq "place and size in screen pixels" "$geometry" window_geometry "$id"

shot=$E2E_ROOT/shot.png
# The preview's 640 x 480 gradient fitted to the image less its margins (10 screen pixels a side
# here): 832 x 624 in the 894 x 644 image, centred; its rows change colour at every screen pixel,
# not every second.
read -r image_left image_top image_width image_height < <(control_box WpI 2)
left=$((image_left + (image_width - 832) / 2)) top=$((image_top + (image_height - 624) / 2))
# at X Y: the colour of the screenshot at X,Y of the preview.
at() { pixel "$shot" $((left + $1)) $((top + $2)); }
# The gradient is drawn once the preview's middle holds a colour, not a grey of the window's.
gradient_drawn() {
  screenshot_window "$shot" "$id" || return 1
  ! [[ "$(at 400 300)" =~ ^srgb\(([0-9]+),\1,\1\)$ ]]
}
wait_for "the gradient in the preview" gradient_drawn || true
expect_eq "preview's left edge" "$(at 2 300)" "$(at 400 300)"
if [ "$(at 400 300)" != "$(at 400 301)" ] || [ "$(at 400 301)" != "$(at 400 302)" ]; then
  pass "preview drawn in screen pixels"
else
  fail "preview rows doubled"
fi
mkdir -p "$E2E_STATE_DIR"
cp "$shot" "$E2E_STATE_DIR/main-window-linux-2x.png"

stop_program
e2e_finish
