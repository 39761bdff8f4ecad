#!/usr/bin/env bash
# WFit through the real program: each fit's placement values in the Wine profile (Wine 8 reports
# Windows 7, which has no span placement: span over its one monitor is fill), next to the
# picture; without WFit the user's placement stays.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures=$tmp/pictures
make_bitmaps "$pictures" a.bmp b.bmp
dir=$(winpath "$pictures")

profile_value() {
  wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null |
    tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
set_profile_value() {
  wine reg add 'HKCU\Control Panel\Desktop' /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
}
placement() { echo "$(profile_value WallpaperStyle)/$(profile_value TileWallpaper)"; }
for name in WallpaperStyle TileWallpaper; do
  e2e_on_exit "set_profile_value $name '$(profile_value $name)'"
done

# fit placement
cases=("fill 10/0" "fit 6/0" "stretch 2/0" "center 0/0" "tile 0/1" "span 10/0")
for c in "${cases[@]}"; do
  fit=${c% *} want=${c#* }
  set_profile_value WallpaperStyle 99
  set_profile_value TileWallpaper 99
  printf '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\nWFit=%s\r\n' "$dir" "$dir\\a.bmp" "$fit" \
    >"$app/dorvane.ini"
  expect_eq "$fit: exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "$fit: placement" "$want" "$(placement)"
  expect_eq "$fit: wallpaper" "$dir\\b.bmp" "$(wine_wallpaper)"
done

set_profile_value WallpaperStyle 6
set_profile_value TileWallpaper 0
write_settings "$app/dorvane.ini" "$dir" "$dir\\a.bmp" 0
expect_eq "no WFit: exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "no WFit: the user's placement stays" 6/0 "$(placement)"
expect_eq "no WFit: wallpaper" "$dir\\b.bmp" "$(wine_wallpaper)"
e2e_finish
