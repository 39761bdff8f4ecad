#!/usr/bin/env bash
# Hostile files in the wallpaper directory. A pipe named a.bmp recorded as the current wallpaper:
# the main window appears without it (nothing waits for a writer), and AUTO passes over it. A
# 64-byte run-length bitmap that claims 16384 x 16384 pixels as the current wallpaper: the main
# window appears with it selected and no error.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

# visible_geometries: "WIDTHxHEIGHT" of each shown window titled Dorvane, one a line.
visible_geometries() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null); do
    window_geometry "$id" | cut -d' ' -f2
  done
}
# wait_geometry SIZE: waits for a shown window "Dorvane" of SIZE.
wait_geometry() { wait_for "a shown window \"Dorvane\" of $1" _has_geometry "$1"; }
_has_geometry() { visible_geometries | grep -qx "$1"; }
# error_box: the id of a shown window "Dorvane" that is not of the main window's size, "" when
# there is none.
error_box() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Dorvane$' 2>/dev/null); do
    if [ "$(window_geometry "$id" | cut -d' ' -f2)" != "$main_size" ]; then
      echo "$id"
      return 0
    fi
  done
}
has_error_box() { [ -n "$(error_box)" ]; }
main_size=$(designed_window | cut -d" " -f2)
settings=""  # set by ini_text

# start_window CURRENT: the main window on $pictures with CURRENT as the current wallpaper.
start_window() {
  ini_text settings "$pictures/" "$1" 0
  printf '%s' "$settings" >"$app/dorvane.ini"
  start_program "$app"
}

app=$tmp/app
pictures=$tmp/pictures
install_program "$app"
mkdir -p "$pictures"
mkfifo "$pictures/a.bmp"

start_window "$pictures/a.bmp"
# A pipe is no file of the list, so nothing is selected and nothing is read: the main window
# comes alone, without waiting for a writer.
if wait_geometry "$main_size"; then
  # Nothing can show that no error box is coming; a second gives one the time to.
  sleep 1
  expect_eq "pipe: main window shown alone" "$main_size" "$(visible_geometries | paste -sd ' ')"
else
  fail "pipe: no main window"
fi
stop_program

# The rotation passes over the pipe to the bitmap beside it, without reading the pipe.
make_bitmap "$pictures/b.bmp" blue
expect_eq "pipe: AUTO ends" 0 "$(run_program "$app" AUTO)"
ini_text settings "$pictures/" "$pictures/b.bmp" 0
expect_file "pipe: AUTO passes over it" "$app/dorvane.ini" "$settings"

rm "$pictures/a.bmp" "$pictures/b.bmp"
# BM, sizes, a header claiming 16384 x 16384 x 8 bits run-length coded, two colours, an end mark.
printf 'BM@\0\0\0\0\0\0\0>\0\0\0(\0\0\0\0@\0\0\0@\0\0\1\0\10\0\1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0\0\0\0\0\100\200\300\0\377\377\377\0\0\1' \
  >"$pictures/bomb.bmp"
expect_eq "bomb: 64 bytes" 64 "$(stat -c %s "$pictures/bomb.bmp")"
start_window "$pictures/bomb.bmp"
if wait_geometry "$main_size"; then
  # Nothing can show that no error box is coming; a second gives one the time to.
  sleep 1
  expect_eq "bomb: main window shown alone" "$main_size" "$(visible_geometries | paste -sd ' ')"
else
  fail "bomb: no main window"
fi
stop_program

e2e_finish
