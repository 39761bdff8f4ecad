#!/usr/bin/env bash
# The keys of several monitors on a bare X server with one screen: AUTO with WEach, a fill and a
# folder for a monitor that is not there shows one picture for all, filling the root window, and
# goes on serially; the hand-written keys stay byte for byte and no monitor's picture is recorded.
# A file set by name fills the root window too.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures="$tmp/walls"
make_bitmap "$pictures/a.bmp" red
make_bitmap "$pictures/b.bmp" lime
make_bitmap "$tmp/elsewhere/x.bmp" blue

# settings VAR WCUR: the file as written by hand, and as the program updates it.
settings() {
  local format='[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n'
  format+='wfit = Fill \r\nWEach=1\r\nWDir.NOT-THERE=%s\r\n[Other]\r\nKey=Value\r\n'
  printf -v "$1" "$format" "$pictures/" "$2" "$tmp/elsewhere/"
}
settings text ""
printf '%s' "$text" >"$app/dorvane.ini"

names=(a.bmp b.bmp a.bmp)
colours=("srgb(255,0,0)" "srgb(0,255,0)" "srgb(255,0,0)")
for i in "${!names[@]}"; do
  run="run $((i + 1)) (${names[$i]})"
  expect_eq "$run: exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "$run: root window" "${colours[$i]}" "$(root_pixel 512 384)"
  expect_eq "$run: a corner too" "${colours[$i]}" "$(root_pixel 1 766)"
  settings text "$pictures/${names[$i]}"
  expect_file "$run: settings file" "$app/dorvane.ini" "$text"
  expect_eq "$run: nothing on standard error" "" "$(program_stderr)"
done

expect_eq "set by name: exit code" 0 "$(run_program "$app" "$tmp/elsewhere/x.bmp")"
expect_eq "set by name: root window" "srgb(0,0,255)" "$(root_pixel 512 384)"
expect_eq "set by name: a corner too" "srgb(0,0,255)" "$(root_pixel 1 766)"
expect_file "set by name: settings file" "$app/dorvane.ini" "$text"
expect_eq "set by name: nothing on standard error" "" "$(program_stderr)"

e2e_finish
