#!/usr/bin/env bash
# A program folder that takes no new file while the settings file itself may be written (a
# writable file mounted inside a read-only folder): AUTO updates the file in place, as the profile
# functions would, and ends with exit code 0; other lines survive and nothing is left beside it.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
make_bitmaps "$tmp/pictures" one.bmp two.bmp
dir=$(winpath "$tmp/pictures")
# settings VAR WCUR: the file with a line of its own before the program's section.
settings() { printf -v "$1" '; kept\r\n[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n' "$dir" "$2"; }
settings text "$dir\\one.bmp"
printf '%s' "$text" >"$app/dorvane.ini"

# The folder read-only, the file with a writable mount of its own.
read_only_mount "$app" || { e2e_finish; exit 1; }
if ! { mount --bind "$app/dorvane.ini" "$app/dorvane.ini" &&
       mount -o remount,bind,rw "$app/dorvane.ini"; }; then
  fail "cannot mount $app/dorvane.ini writable (the test needs root)"
  e2e_finish
  exit 1
fi
e2e_on_exit "umount '$app/dorvane.ini' 2>/dev/null || umount -l '$app/dorvane.ini'"
if touch "$app/probe" 2>/dev/null; then fail "the folder still takes new files"; fi

expect_eq "exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "the wallpaper is changed" "$dir\\two.bmp" "$(wine_wallpaper)"
settings text "$dir\\two.bmp"
expect_file "the settings file is updated in place" "$app/dorvane.ini" "$text"
expect_eq "nothing left beside it" "dorvane.exe dorvane.ini" "$(cd "$app" && echo *)"

e2e_finish
