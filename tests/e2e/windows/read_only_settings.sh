#!/usr/bin/env bash
# A read-only settings file in AUTO: the wallpaper is changed, the save fails, the program ends
# with the "Application Error" report and exit code 1, and the file keeps its old content.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
make_bitmaps "$tmp/pictures" one.bmp two.bmp
dir=$(winpath "$tmp/pictures")
ini_text settings "$dir" "$dir\\one.bmp" 0
printf '%s' "$settings" >"$app/dorvane.ini"
# Wine shows a file without write permission as read-only.
chmod a-w "$app/dorvane.ini"
expect_eq "the file is read-only for Windows" R \
  "$(wine cmd /c attrib "$(winpath "$app/dorvane.ini")" 2>/dev/null | cut -c1-10 | tr -d ' A')"

start_program "$app" AUTO
close_box "Application Error" || true
wait_program
expect_eq "exit code" 1 "$PROGRAM_RC"
expect_eq "the wallpaper is changed" "$dir\\two.bmp" "$(wine_wallpaper)"
expect_file "the settings file is unchanged" "$app/dorvane.ini" "$settings"
expect_eq "nothing left beside it" "dorvane.exe dorvane.ini" "$(cd "$app" && echo *)"

e2e_finish
