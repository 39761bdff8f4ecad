#!/usr/bin/env bash
# Without a display the reports go to standard error, with the same exit codes. A program folder
# that takes no new file and holds no settings file keeps its settings in the user's configuration
# folder; when that takes no file either, every start ends with 217 and writes nothing;
# a read-only settings file in AUTO ends with 1 after the wallpaper was changed (in GSettings'
# keyfile backend here), and the file keeps its content.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
unset DISPLAY
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

# read_only PATH: PATH read-only until the script ends, or the end of the test.
read_only() {
  read_only_mount "$1" || { e2e_finish; exit 1; }
}

folder=$tmp/folder
install_program "$folder"
make_bitmap "$folder/a.bmp" red
read_only "$folder"
before=$(gsettings_get "$tmp/config" picture-uri)
for arguments in AUTO "$folder/a.bmp" ""; do
  # The configuration folder would lie inside the read-only one.
  if [ -n "$arguments" ]; then
    rc=$(XDG_CONFIG_HOME=$folder/config run_program "$folder" "$arguments")
  else
    rc=$(XDG_CONFIG_HOME=$folder/config run_program "$folder")
  fi
  expect_eq "[$arguments]: exit code" 217 "$rc"
  case "$(program_stderr)" in
    "Error: Runtime error 217 at "????????) pass "[$arguments]: start-up error reported" ;;
    *) fail "[$arguments]: report [$(program_stderr)]" ;;
  esac
  expect_no_file "[$arguments]: no settings file" "$folder/dorvane.ini"
  expect_eq "[$arguments]: wallpaper untouched" "$before" "$(gsettings_get "$tmp/config" picture-uri)"
done

system=$tmp/system
install_program "$system"
read_only "$system"
make_bitmap "$tmp/home/Pictures/p.bmp" green
expect_eq "system-wide program: exit code" 0 "$(HOME=$tmp/home XDG_CONFIG_HOME=$tmp/xdg run_program "$system" AUTO)"
ini_text settings "$tmp/home/Pictures/" "$tmp/home/Pictures/p.bmp" 0
settings+=$'WMask=*.bmp;*.jpg;*.jpeg;*.png;*.webp\r\n'  # a pictures folder holds photos
expect_file "its settings live in the user's configuration" "$tmp/xdg/dorvane/dorvane.ini" "$settings"

app=$tmp/app
install_program "$app"
make_bitmap "$tmp/pictures/one.bmp" red
make_bitmap "$tmp/pictures/two.bmp" blue
ini_text settings "$tmp/pictures/" "$tmp/pictures/one.bmp" 0
printf '%s' "$settings" >"$app/dorvane.ini"
read_only "$app/dorvane.ini"
expect_eq "read-only settings file: exit code" 1 "$(run_program "$app" AUTO)"
case "$(program_stderr)" in
  "Application Error: "*"Unable to write to $app/dorvane.ini"*) pass "unhandled error reported" ;;
  *) fail "report [$(program_stderr)]" ;;
esac
expect_eq "the wallpaper is changed" "'file://$tmp/pictures/two.bmp'" \
  "$(gsettings_get "$tmp/config" picture-uri)"
expect_file "the settings file is unchanged" "$app/dorvane.ini" "$settings"
expect_eq "nothing left beside it" "dorvane dorvane.ini" "$(program_folder "$app")"

e2e_finish
