#!/usr/bin/env bash
# The rotation's actions under Wine, read from the profile's wallpaper: three --next runs then
# --previous sets the second bitmap again; --hide keeps a bitmap out of twenty random runs;
# --version shows a box; a file that is no picture is set or refused as the system answers, and
# what Wine answered is printed for the record.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures="$tmp/pictures"
make_bitmaps "$pictures" a.bmp b.bmp c.bmp d.bmp
dir=$(winpath "$pictures")
settings() { printf '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=%s\r\n' "$dir" "$1" "$2" >"$app/dorvane.ini"; }

settings "" 0
for run in 1 2 3; do expect_eq "--next run $run" 0 "$(run_program "$app" --next)"; done
expect_eq "three runs end at c" "$dir\\c.bmp" "$(wine_wallpaper)"
expect_eq "--previous: exit code" 0 "$(run_program "$app" --previous)"
expect_eq "--previous: the second bitmap" "$dir\\b.bmp" "$(wine_wallpaper)"
expect_eq "--previous: recorded" "$dir\\b.bmp" "$(ini_value "$app/dorvane.ini" WCur)"

settings "$dir\\c.bmp" 1
expect_eq "--hide: exit code" 0 "$(run_program "$app" --hide)"
hidden_shown=0
for run in $(seq 1 20); do
  expect_eq "hidden run $run: exit code" 0 "$(run_program "$app" AUTO)"
  [ "$(wine_wallpaper)" != "$dir\\c.bmp" ] || hidden_shown=$((hidden_shown + 1))
done
expect_eq "--hide: c never set in twenty runs" 0 "$hidden_shown"
expect_eq "--hide: the state beside the settings" "Dorvane rotation state 1" \
  "$(head -n 1 "$app/dorvane.rotation" | tr -d '\r')"

# --version in a box, which Return closes.
start_program "$app" --version
close_box dorvane || true
wait_program
expect_eq "--version: exit code" 0 "$PROGRAM_RC"

_ended_or_refused() { program_ended || has_shown "Dorvane error"; }

# A file that is no picture: the system's answer decides. Either it is set (exit code 0, recorded
# in the profile), or the error window shows the refusal and the profile keeps the last bitmap.
printf 'no picture at all' >"$tmp/text.bmp"
before=$(wine_wallpaper)
start_program "$app" "$(winpath "$tmp/text.bmp")"
if wait_for "the program to end or a refusal" _ended_or_refused; then :; fi
if program_ended; then
  wait_program
  echo "note: Wine took a file that is no picture: exit code $PROGRAM_RC, wallpaper $(wine_wallpaper)"
  expect_eq "no picture, taken: exit code" 0 "$PROGRAM_RC"
else
  echo "note: Wine refused a file that is no picture: the error window shows the refusal"
  close_box "Dorvane error" || true
  wait_program
  expect_eq "no picture, refused: exit code after the error window" 0 "$PROGRAM_RC"
  expect_eq "no picture, refused: the profile keeps the last bitmap" "$before" "$(wine_wallpaper)"
fi

e2e_finish
