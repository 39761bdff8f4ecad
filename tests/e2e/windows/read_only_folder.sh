#!/usr/bin/env bash
# A program folder that takes no new file and holds no settings file is an installed copy's: its
# settings live in %APPDATA%\Dorvane\, with the user's Pictures folder as the default wallpaper
# directory. When that folder takes no file either, every start ends in the start-up error report
# with exit code 217, whatever the command line, and nothing is written.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
make_bitmaps "$app" a.bmp
read_only_mount "$app" || { e2e_finish; exit 1; }
set_profile_wallpaper 'Z:\before.bmp'

lock_profile_settings || { e2e_finish; exit 1; }
profile_dir=$PROFILE_SETTINGS_DIR

for arguments in "AUTO" "$(winpath "$app/a.bmp")" ""; do
  if [ -n "$arguments" ]; then start_program "$app" "$arguments"; else start_program "$app"; fi
  close_box "Error" || true
  wait_program
  expect_eq "[$arguments]: exit code" 217 "$PROGRAM_RC"
  expect_no_file "[$arguments]: no settings file" "$app/dorvane.ini"
  expect_no_file "[$arguments]: none in the profile" "$profile_dir/dorvane.ini"
  expect_eq "[$arguments]: wallpaper untouched" 'Z:\before.bmp' "$(wine_wallpaper)"
done

umount "$profile_dir"
expect_eq "profile folder: exit code" 0 "$(run_program "$app" "$(winpath "$app/a.bmp")")"
ini_text settings "$(shell_folder "My Pictures")\\" "" 0
settings+=$'WMask=*.bmp;*.jpg;*.jpeg;*.png;*.webp\r\n'
expect_file "profile folder: the settings, the Pictures folder's photos" \
  "$profile_dir/dorvane.ini" "$settings"
expect_eq "profile folder: the picture is set" "$(winpath "$app/a.bmp")" "$(wine_wallpaper)"
expect_no_file "profile folder: nothing beside the program" "$app/dorvane.ini"

e2e_finish
