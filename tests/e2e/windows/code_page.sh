#!/usr/bin/env bash
# Names outside the system's ANSI code page: the program's manifest gives it UTF-8 as its code
# page, so a bitmap named 日本の山.bmp is listed, set and recorded by AUTO, and set from the command
# line. A settings file written in the ANSI code page (Windows-1252 here) still names its folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

expect_eq "code page of a program with the manifest" 65001 "$(wine "$CODE_PAGE_PROBE" | tr -d '\r')"

app=$tmp/app
install_program "$app"
pictures="$tmp/Café"
make_bitmaps "$pictures" a.bmp 日本の山.bmp
dir=$(winpath "$pictures")
dir_1252=$(printf '%s' "$dir" | iconv -f UTF-8 -t WINDOWS-1252)

# The wallpaper as the profile holds it, in UTF-8 (reg query prints it in the console's code page,
# reg export writes UTF-16).
wallpaper() {
  local file=$tmp/desktop.reg
  wine reg export 'HKCU\Control Panel\Desktop' "$(winpath "$file")" /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r' | sed -n 's/^"Wallpaper"="\(.*\)"$/\1/p' |
    sed 's/\\\\/\\/g'
}

printf '[General]\r\nWDir=%s\r\nWCur=\r\nWChM=0\r\n' "$dir_1252" >"$app/dorvane.ini"
expected=(a.bmp 日本の山.bmp a.bmp)
for i in "${!expected[@]}"; do
  want="$dir\\${expected[$i]}"
  expect_eq "run $((i + 1)): exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "run $((i + 1)): wallpaper" "$want" "$(wallpaper)"
  # Saved back whole, the folder now in UTF-8 as well.
  printf -v text '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n' "$dir" "$want"
  expect_file "run $((i + 1)): settings file" "$app/dorvane.ini" "$text"
done

expect_eq "set from the command line: exit code" 0 "$(run_program "$app" "$dir\\日本の山.bmp")"
expect_eq "set from the command line: wallpaper" "$dir\\日本の山.bmp" "$(wallpaper)"

e2e_finish
