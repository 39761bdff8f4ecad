#!/usr/bin/env bash
# AUTO walks the wallpaper folder in case-insensitive order and starts again after the last; the
# profile's wallpaper and WCur follow, and the rest of the settings file survives byte for byte.
# A WCur outside the folder continues at the second bitmap; the random method stays in the list.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures="$tmp/Wall Papers"
make_bitmaps "$pictures" b.bmp A.bmp c.BMP a2.bmp
touch "$pictures/notes.txt" "$pictures/d.bmp.txt"
dir=$(winpath "$pictures")

# settings VAR WCUR WCHM: the file as written by hand, and as the program updates it.
settings() {
  printf -v "$1" '; kept\r\n[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=%s\r\n[Other]\r\nKey=Value\r\n' \
    "$dir" "$2" "$3"
}
write_settings() { settings text "$@" && printf '%s' "$text" >"$app/dorvane.ini"; }
write_settings "" 0

# The keyword in any letter case, also quoted with blanks around it.
arguments=(AUTO auto " Auto " aUtO AUTO)
expected=(A.bmp a2.bmp b.bmp c.BMP A.bmp)
for i in "${!expected[@]}"; do
  want="$dir\\${expected[$i]}"
  expect_eq "run $((i + 1)) [${arguments[$i]}]: exit code" 0 "$(run_program "$app" "${arguments[$i]}")"
  expect_eq "run $((i + 1)): wallpaper" "$want" "$(wine_wallpaper)"
  settings text "$want" 0
  expect_file "run $((i + 1)): settings file" "$app/dorvane.ini" "$text"
done
# Each save renames a finished file into place: nothing is left beside it.
expect_eq "no temporary files" "dorvane.exe dorvane.ini" "$(cd "$app" && echo *)"

write_settings 'Z:\elsewhere\gone.bmp' 0
expect_eq "unknown WCur: exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "unknown WCur continues at the second bitmap" "$dir\\a2.bmp" "$(wine_wallpaper)"

write_settings "$dir\\b.bmp" 1
listed="$dir\\A.bmp|$dir\\a2.bmp|$dir\\b.bmp|$dir\\c.BMP"
for i in 1 2 3 4 5; do
  expect_eq "random run $i: exit code" 0 "$(run_program "$app" AUTO)"
  wallpaper=$(wine_wallpaper)
  case "|$listed|" in
    *"|$wallpaper|"*) pass "random run $i sets a listed bitmap" ;;
    *) fail "random run $i set [$wallpaper]" ;;
  esac
  expect_eq "random run $i records it" "WCur=$wallpaper" \
    "$(tr -d '\r' <"$app/dorvane.ini" | grep '^WCur=')"
done

e2e_finish
