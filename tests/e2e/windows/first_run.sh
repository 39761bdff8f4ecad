#!/usr/bin/env bash
# The first run writes "dorvane.ini" beside the program with the defaults, before the mode's work;
# a picture set from the command line leaves an existing settings file as it was; the first AUTO
# run searches the program's own folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app="$tmp/Dorvane App"
install_program "$app"
make_bitmaps "$tmp/pictures" red.bmp blue.bmp
red=$(winpath "$tmp/pictures/red.bmp")
blue=$(winpath "$tmp/pictures/blue.bmp")

expect_eq "first run with a picture: exit code" 0 "$(run_program "$app" "$red")"
ini_text defaults "$(winpath "$app")\\" "" 0
expect_file "first run writes the defaults, AppDir with its separator" "$app/dorvane.ini" "$defaults"
expect_eq "first run sets the picture" "$red" "$(wine_wallpaper)"

# A hand-edited file, which start-up would rewrite if it rewrote anything.
edited=$'; mine\r\n[general]\r\nwdir=C:\\Nowhere\r\nWChM=7\r\n[Other]\r\nKey=Value\r\n'
printf '%s' "$edited" >"$app/dorvane.ini"
expect_eq "picture run: exit code" 0 "$(run_program "$app" "$blue")"
expect_eq "picture run sets the picture" "$blue" "$(wine_wallpaper)"
expect_file "picture run leaves the settings file as it was" "$app/dorvane.ini" "$edited"

auto=$tmp/auto
install_program "$auto"
make_bitmaps "$auto" b.bmp A.bmp
expect_eq "first AUTO run: exit code" 0 "$(run_program "$auto" AUTO)"
ini_text rotated "$(winpath "$auto")\\" "$(winpath "$auto")\\A.bmp" 0
expect_file "first AUTO run takes the first bitmap of the program's folder" "$auto/dorvane.ini" \
  "$rotated"
expect_eq "first AUTO run sets it" "$(winpath "$auto")\\A.bmp" "$(wine_wallpaper)"

e2e_finish
