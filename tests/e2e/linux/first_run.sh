#!/usr/bin/env bash
# The first run writes "dorvane.ini" beside the program with the defaults, before the mode's work;
# a picture set from the command line leaves an existing settings file as it was; the first AUTO
# run searches the program's own folder. The bare X server shows what was set on its root window.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app="$tmp/Dorvane App"
install_program "$app"
make_bitmap "$tmp/pictures/red.bmp" red
make_bitmap "$tmp/pictures/blue.bmp" blue

expect_eq "first run with a picture: exit code" 0 "$(run_program "$app" "$tmp/pictures/red.bmp")"
ini_text defaults "$app/" "" 0
expect_file "first run writes the defaults, AppDir with its separator" "$app/dorvane.ini" "$defaults"
expect_eq "first run sets the picture" "srgb(255,0,0)" "$(root_pixel 512 384)"

# A hand-edited file, which start-up would rewrite if it rewrote anything.
edited=$'; mine\r\n[general]\r\nwdir=/nowhere\r\nWChM=7\r\n[Other]\r\nKey=Value\r\n'
printf '%s' "$edited" >"$app/dorvane.ini"
expect_eq "picture run: exit code" 0 "$(run_program "$app" "$tmp/pictures/blue.bmp")"
expect_eq "picture run sets the picture" "srgb(0,0,255)" "$(root_pixel 512 384)"
expect_file "picture run leaves the settings file as it was" "$app/dorvane.ini" "$edited"

auto=$tmp/auto
install_program "$auto"
make_bitmap "$auto/b.bmp" blue
make_bitmap "$auto/A.bmp" lime
expect_eq "first AUTO run: exit code" 0 "$(run_program "$auto" AUTO)"
ini_text rotated "$auto/" "$auto/A.bmp" 0
expect_file "first AUTO run takes the first bitmap of the program's folder" "$auto/dorvane.ini" \
  "$rotated"
expect_eq "first AUTO run sets it" "srgb(0,255,0)" "$(root_pixel 512 384)"
expect_eq "nothing on standard error" "" "$(program_stderr)"

e2e_finish
