#!/usr/bin/env bash
# sway's outputs and their pictures: the real compositor, headless, with two outputs of different
# sizes side by side, given layouts by the probe; what each output shows is captured with grim and
# checked by pixels of colour-coded pictures. Then again with the second output at scale 2. The
# probe runs as the session's user, as the program would, so that sway's swaybg reads the
# composed pictures it writes to its cache folder.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/sway_session.sh"
tmp=$(e2e_tempdir)
cd "$tmp" || exit 1
export XDG_CACHE_HOME=$tmp/cache

# Pictures: left half red, right half blue (400 x 200); a portrait one (200 x 400), red at the top,
# blue at the bottom, green between with a white mark at its centre; one of each plain colour.
mkdir pics
convert -size 200x200 xc:red -size 200x200 xc:blue +append pics/halves.png
convert -size 200x100 xc:red -size 200x200 xc:lime -size 200x100 xc:blue -append \
  -fill white -draw 'rectangle 90,190 109,209' pics/portrait.png
convert -size 320x240 xc:red "pics/red one.png"
convert -size 320x240 xc:blue 'pics/blue $one.png'
chmod -R a+rX "$tmp"
mkdir "$XDG_CACHE_HOME"
chown "$SWAY_UID:$SWAY_UID" "$XDG_CACHE_HOME"

red=255,0,0 blue=0,0,255 green=0,255,0 white=255,255,255 black=0,0,0

# _output_shows OUTPUT X,Y=RGB...: whether one capture of OUTPUT shows every colour at its place.
_output_shows() {
  local output=$1 sample
  shift
  sway_capture "$output" "$tmp/check.png" || return 1
  for sample in "$@"; do
    [ "$(_pixel_of "$tmp/check.png" "${sample%%=*}")" == "${sample#*=}" ] || return 1
  done
}
_pixel_of() {
  local x=${2%,*} y=${2#*,}
  convert "$1" -format "%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)],%[fx:int(255*p{$x,$y}.b+0.5)]" info:
}
# await_output WHAT OUTPUT X,Y=RGB...: waits until OUTPUT shows them all, then checks each.
await_output() {
  local what=$1 output=$2 sample
  shift 2
  wait_for "$what on $output: $*" _output_shows "$output" "$@" || true
  sway_capture "$output" "$tmp/check.png" || true
  for sample in "$@"; do
    expect_eq "$what on $output at ${sample%%=*}" "${sample#*=}" \
      "$(_pixel_of "$tmp/check.png" "${sample%%=*}")"
  done
}
# probe_quiet WHAT ARGS...: the probe runs ARGS as the session's user and reports nothing.
probe_quiet() {
  local what=$1
  shift
  sway_user "$PROBE" "$@" 2>"$tmp/err.txt"
  expect_eq "$what: the probe reports nothing" "" "$(cat "$tmp/err.txt")"
}

sway_session_start "$tmp/sway"

expect_eq "Monitors() are sway's outputs" \
  "HEADLESS-1 0,0 1280x720 1280x720"$'\n'"HEADLESS-2 1280,0 1024x768 1024x768" \
  "$("$PROBE" monitors 2>&1)"
expect_eq "Xwayland shows them as two RandR monitors to root" "1280x720+0+0 1024x768+1280+0" \
  "$(sway_x11 xrandr --listmonitors | awk 'NR > 1 { print $3 }' | sed -E 's#/[0-9]+##g' | paste -sd ' ')"

# Each fit of one picture for every output: FIT PICTURE then, per output, the places to check.
# HEADLESS-1 is 1280 x 720 (16:9), HEADLESS-2 1024 x 768 (4:3); both flatter than the portrait
# picture, both narrower than the halves (2:1).
while IFS='|' read -r fit picture first second; do
  probe_quiet "$fit $picture" layout "$fit" "$tmp/pics/$picture"
  # shellcheck disable=SC2086  # the places are words
  await_output "$fit $picture" HEADLESS-1 $first
  # shellcheck disable=SC2086
  await_output "$fit $picture" HEADLESS-2 $second
done <<TABLE
fill|halves.png|5,360=$red 1275,360=$blue 5,5=$red 1275,715=$blue|5,384=$red 1019,384=$blue 5,5=$red
fill|portrait.png|640,5=$green 640,360=$white 640,715=$green|512,5=$green 512,384=$white 512,763=$green
fit|portrait.png|100,360=$black 1180,360=$black 640,10=$red 640,710=$blue 640,360=$white|100,384=$black 924,384=$black 512,5=$red 512,763=$blue
fit|halves.png|640,10=$black 640,710=$black 10,360=$red 1270,360=$blue|512,50=$black 512,718=$black 10,384=$red 1014,384=$blue
stretch|halves.png|5,5=$red 630,360=$red 650,360=$blue 1275,715=$blue|5,5=$red 500,384=$red 524,384=$blue 1019,763=$blue
center|halves.png|100,100=$black 490,360=$red 790,360=$blue 1200,360=$black|100,100=$black 400,384=$red 600,384=$blue 900,384=$black
tile|halves.png|100,100=$red 300,100=$blue 500,100=$red 700,300=$blue|100,100=$red 300,500=$blue 500,700=$red 900,700=$red
TABLE

# A picture per output, by name; names and paths quoted by sway's rules.
probe_quiet "a picture per output" layout-each fill HEADLESS-1 "$tmp/pics/red one.png" \
  HEADLESS-2 "$tmp/pics/blue \$one.png"
await_output "a picture per output" HEADLESS-1 640,360=$red 20,20=$red
await_output "a picture per output" HEADLESS-2 512,384=$blue 20,20=$blue
"$PROBE" layout-each fill 'HEADLESS-"2' "$tmp/pics/halves.png" 2>err.txt
expect_eq "an output name sway cannot hold" \
  "dorvane: could not set the wallpaper HEADLESS-\"2=$tmp/pics/halves.png: sway: sway's commands cannot name the output HEADLESS-\"2" \
  "$(cat err.txt)"
"$PROBE" layout fit "$tmp/pics/missing.png" 2>err.txt
expect_eq "a picture that is not there" \
  "dorvane: could not set the wallpaper $tmp/pics/missing.png: sway: cannot read $tmp/pics/missing.png: No such file or directory" \
  "$(cat err.txt)"

# The cache folder: what composition wrote, newest first.
composed_files() { { find "$XDG_CACHE_HOME" -type f 2>/dev/null || true; } | sort; }

# One picture over both outputs: the box is 2304 x 768, the halves fill it (2304 x 1152, cut at
# the top and bottom), so the blue half starts at 1152: on the first output, 128 pixels before
# its right edge, and covers the whole second one.
probe_quiet "span" layout span "$tmp/pics/halves.png"
await_output "span" HEADLESS-1 5,360=$red 1140,360=$red 1165,360=$blue 1275,715=$blue
await_output "span" HEADLESS-2 5,5=$blue 1019,763=$blue
first_span=$(composed_files)
expect_eq "span: a composed picture per output" 2 "$(grep -c . <<<"$first_span" || true)"
probe_quiet "span again" layout span "$tmp/pics/portrait.png"
await_output "span again" HEADLESS-1 640,5=$green
await_output "span again" HEADLESS-2 5,5=$green
second_span=$(composed_files)
expect_eq "span again: only the new composed pictures are kept" "" \
  "$(comm -12 <(echo "$first_span") <(echo "$second_span"))"
expect_eq "span again: two of them" 2 "$(grep -c . <<<"$second_span" || true)"

kill "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true

# The second output at scale 2: 1024 x 768 in the layout, 2048 x 1536 pixels.
sway_session_start "$tmp/sway2" "resolution 2048x1536 position 1280,0 scale 2"
expect_eq "Monitors() at scale 2" \
  "HEADLESS-1 0,0 1280x720 1280x720"$'\n'"HEADLESS-2 1280,0 1024x768 2048x1536" \
  "$("$PROBE" monitors 2>&1)"
probe_quiet "span at scale 2" layout span "$tmp/pics/halves.png"
await_output "span at scale 2" HEADLESS-1 5,360=$red 1165,360=$blue
await_output "span at scale 2" HEADLESS-2 5,5=$blue 2043,1531=$blue
# A picture with detail in every pixel shows whether the output shows its part 1:1.
convert -size 1152x768 xc:white -size 1152x768 pattern:checkerboard +append \
  -fill red -draw 'rectangle 0,0 9,767' "$tmp/pics/detail.png"
chmod a+r "$tmp/pics/detail.png"
probe_quiet "detail at scale 2" layout span "$tmp/pics/detail.png"
await_output "detail at scale 2" HEADLESS-1 5,5=$red
composed_for_second=$(composed_files | grep -F HEADLESS-2 | tail -n 1)
expect_eq "the second output's picture has its physical pixels" "2048x1536" \
  "$(identify -format '%wx%h' "$composed_for_second" 2>&1)"
sway_capture HEADLESS-2 "$tmp/shown.png"
expect_eq "the second output shows it pixel for pixel, without blur" 0 \
  "$(compare -metric AE "$composed_for_second" "$tmp/shown.png" null: 2>&1 || true)"

e2e_finish
