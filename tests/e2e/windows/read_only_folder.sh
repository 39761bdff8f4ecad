#!/usr/bin/env bash
# A program folder that takes no new file and holds no settings file: every start ends in the
# start-up error report with exit code 217, whatever the command line, and nothing is written.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
make_bitmaps "$app" a.bmp
read_only_mount "$app" || { e2e_finish; exit 1; }
set_profile_wallpaper 'Z:\before.bmp'

for arguments in "AUTO" "$(winpath "$app/a.bmp")" ""; do
  if [ -n "$arguments" ]; then start_program "$app" "$arguments"; else start_program "$app"; fi
  close_box "Error" || true
  wait_program
  expect_eq "[$arguments]: exit code" 217 "$PROGRAM_RC"
  expect_no_file "[$arguments]: no settings file" "$app/dorvane.ini"
  expect_eq "[$arguments]: wallpaper untouched" 'Z:\before.bmp' "$(wine_wallpaper)"
done

e2e_finish
