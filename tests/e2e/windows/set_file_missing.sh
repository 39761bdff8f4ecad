#!/usr/bin/env bash
# A picture path that names no regular file shows the error window; the wallpaper and the settings file
# stay as they were, and closing the window ends the program normally.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
ini_text settings 'Z:\pictures' 'Z:\pictures\current.bmp' 0
printf '%s' "$settings" >"$app/dorvane.ini"
set_profile_wallpaper 'Z:\before.bmp'
mkdir "$tmp/folder.bmp"

# A missing file, a directory and a device, none of which counts as a picture's file.
for target in "$(winpath "$tmp/missing folder/none.bmp")" "$(winpath "$tmp/folder.bmp")" NUL; do
  start_program "$app" "$target"
  close_box "Dorvane error" || true
  wait_program
  expect_eq "[$target]: exit code after the error window" 0 "$PROGRAM_RC"
  expect_eq "[$target]: wallpaper untouched" 'Z:\before.bmp' "$(wine_wallpaper)"
  expect_file "[$target]: settings file untouched" "$app/dorvane.ini" "$settings"
done

e2e_finish
