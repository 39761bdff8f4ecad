#!/usr/bin/env bash
# AUTO passes over what cannot be a wallpaper and goes on at every run: a folder named like a
# bitmap is no candidate, nor "x.bmpold", which "*.bmp" matches only through its short name
# (X~~~~ITJ.BMP under Wine); a Unix socket, which Wine lists as a file that cannot be opened, is
# passed over with a line on standard error.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures="$tmp/Wall Papers"
make_bitmaps "$pictures" a.bmp d.bmp
mkdir -p "$pictures/b.bmp"
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$pictures/c.bmp"
make_bitmaps "$pictures" x.bmpold
dir=$(winpath "$pictures")

# auto_from WCUR WANT PASSED: a serial run from WCUR sets WANT and records it, reporting PASSED on
# standard error.
auto_from() {
  write_settings "$app/dorvane.ini" "$dir" "$1" 0
  expect_eq "from ${1##*\\}: exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "from ${1##*\\}: wallpaper" "$2" "$(wine_wallpaper)"
  expect_line "from ${1##*\\}: WCur" "$(tr -d '\r' <"$app/dorvane.ini")" "WCur=$2"
  expect_eq "from ${1##*\\}: standard error" "$3" "$(program_stderr | tr -d '\r')"
}
auto_from "$dir\\a.bmp" "$dir\\d.bmp" "dorvane: passed over: Can't find : $dir\\c.bmp"
# After d comes a again, not x.bmpold.
auto_from "$dir\\d.bmp" "$dir\\a.bmp" ""

e2e_finish
