#!/usr/bin/env bash
# AUTO on a bare X server over a wallpaper folder that holds names differing only in case, names
# with line breaks, a pipe and a dangling link, all named *.bmp: every run ends, the two
# case-different pictures take turns, and the settings file keeps its shape (no injected section
# or key, WCur always one of the two real pictures).
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

app=$tmp/app
install_program "$app"
pictures=$tmp/walls
make_bitmap "$pictures/A.bmp" red
make_bitmap "$pictures/a.bmp" lime
make_bitmap "$pictures/x"$'\n'"[Evil]"$'\n'"WChM=1"$'\n'".bmp" blue
make_bitmap "$pictures/cr"$'\r'".bmp" yellow
mkfifo "$pictures/fifo.bmp"
ln -s "$pictures/gone.bmp" "$pictures/dangling.bmp"

settings() {
  printf -v "$1" '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n' "$pictures/" "$2"
}
settings text ""
printf '%s' "$text" >"$app/dorvane.ini"

names=(A.bmp a.bmp A.bmp a.bmp)
colours=("srgb(255,0,0)" "srgb(0,255,0)" "srgb(255,0,0)" "srgb(0,255,0)")
for i in "${!names[@]}"; do
  run="run $((i + 1)) (${names[$i]})"
  expect_eq "$run: exit code" 0 "$(run_program "$app" AUTO)"
  expect_eq "$run: root window" "${colours[$i]}" "$(root_pixel 512 384)"
  settings text "$pictures/${names[$i]}"
  expect_file "$run: settings file" "$app/dorvane.ini" "$text"
done
expect_eq "nothing on standard error" "" "$(program_stderr)"

# A folder whose only bitmap is a pipe: the run ends with the usual report (on standard error, with
# exit code 1, without a display) instead of waiting for a writer.
only=$tmp/pipes
mkdir -p "$only"
mkfifo "$only/a.bmp"
printf '[General]\r\nWDir=%s\r\nWCur=\r\nWChM=0\r\n' "$only" >"$app/dorvane.ini"
expect_eq "pipe alone: exit code" 1 "$(DISPLAY='' run_program "$app" AUTO)"
expect_eq "pipe alone: the report" \
  "Dorvane error"$'\n'"Can't find Wallpapers directory OR no wallpapers in the directory"$'\n'"Run Dorvane and correct problem" \
  "$(program_stderr)"

e2e_finish
