#!/usr/bin/env bash
# AUTO on a bare X server (no desktop named): serial runs walk the wallpaper folder in
# case-insensitive order, each picture filling the root window and named by _XROOTPMAP_ID and
# ESETROOT_PMAP_ID; WCur follows and the rest of the settings file survives byte for byte.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures="$tmp/Wall Papers"
make_bitmap "$pictures/a.bmp" red
make_bitmap "$pictures/B.bmp" lime
make_bitmap "$pictures/c.BMP" blue
make_bitmap "$pictures/d.bmp" yellow
touch "$pictures/notes.txt" "$pictures/e.bmp.txt"

# settings VAR WCUR: the file as written by hand, and as the program updates it.
settings() {
  printf -v "$1" '; kept\r\n[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n[Other]\r\nKey=Value\r\n' \
    "$pictures/" "$2"
}
settings text ""
printf '%s' "$text" >"$app/dorvane.ini"

names=(a.bmp B.bmp c.BMP d.bmp a.bmp)
colours=("srgb(255,0,0)" "srgb(0,255,0)" "srgb(0,0,255)" "srgb(255,255,0)" "srgb(255,0,0)")
previous=""
for i in "${!names[@]}"; do
  run="run $((i + 1)) (${names[$i]})"
  expect_eq "$run: exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "$run: root window" "${colours[$i]}" "$(root_pixel 512 384)"
  expect_eq "$run: a corner too" "${colours[$i]}" "$(root_pixel 1 766)"
  settings text "$pictures/${names[$i]}"
  expect_file "$run: settings file" "$app/dorvane.ini" "$text"
  pixmap=$(root_pixmap _XROOTPMAP_ID)
  expect_eq "$run: ESETROOT_PMAP_ID names the same pixmap" "$pixmap" "$(root_pixmap ESETROOT_PMAP_ID)"
  if [ -n "$pixmap" ] && [ "$pixmap" != "$previous" ]; then pass "$run: a new pixmap"; else
    fail "$run: pixmap [$pixmap] after [$previous]"; fi
  previous=$pixmap
done
expect_eq "no temporary files" "dorvane dorvane.ini" "$(program_folder "$app")"
expect_eq "nothing on standard error" "" "$(program_stderr)"

e2e_finish
