#!/usr/bin/env bash
# Layouts on the desktops that keep the wallpaper in settings: the GSettings keys of the GNOME
# family, Cinnamon and MATE (GSettings' keyfile backend in a temporary folder, read back with the
# gsettings tool) and XFCE's xfconf (the real daemon on a private session bus, read back with
# xfconf-query). An X server of the script's own has two RandR monitors of different sizes, the
# second lower than the first, which leaves a gap in the box around them:
#   LEFT-1 640x768 at 0,0 and RIGHT-2 384x480 at 640,144.
source "$E2E_LIB/common.sh"
tmp=$(e2e_tempdir)
unset WAYLAND_DISPLAY GSETTINGS_SCHEMA_DIR XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache
cd "$tmp" || exit 1

e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"
export DISPLAY=$PROBE_DISPLAY
# Made right to left, so that RandR's own order is not the one the program gives.
xrandr --setmonitor RIGHT-2 384/101x480/127+640+144 none >/dev/null
xrandr --setmonitor LEFT-1 640/169x768/203+0+0 screen >/dev/null

mkdir "pics dir"
for colour in red lime blue yellow; do convert -size 64x48 "xc:$colour" "BMP3:pics dir/$colour.bmp"; done
# Red on the left half, blue on the right: 2:1, so that filling the 4:3 box cuts its sides.
convert -size 200x200 xc:red -size 200x200 xc:blue +append "BMP3:pics dir/halves.bmp"
pics=$tmp/pics\ dir
colour() { convert "xc:$1" -format "%[pixel:p{0,0}]" info:; }
red=$(colour red) lime=$(colour lime) blue=$(colour blue) black=$(colour black)

# layout DESKTOP FIT PICTURE...: sets the layout in a session of DESKTOP; stderr goes to err.txt.
layout() {
  local desktop=$1
  shift
  XDG_CURRENT_DESKTOP=$desktop "$PROBE" desktop-layout "$@" 2>err.txt
}
get() { gsettings get "$1" "$2"; }
# pixels FILE X,Y...: the colour of each pixel of FILE, one a line.
pixels() {
  local file=$1 at
  shift
  for at in "$@"; do convert "$file" -format "%[pixel:p{$at}]\n" info:; done
}

expect_eq "the monitors, left to right" \
  "LEFT-1 0 0 640 768 640 768
RIGHT-2 640 144 384 480 384 480" "$("$PROBE" desktop-monitors)"

# --- GSettings ----------------------------------------------------------------------------------
# desktop schema picture-key: the picture key is read back as a path.
gsettings_desktops=(
  "GNOME org.gnome.desktop.background picture-uri"
  "X-Cinnamon org.cinnamon.desktop.background picture-uri"
  "MATE org.mate.background picture-filename"
)
picture_of() {
  local value
  value=$(get "$1" "$2" | python3 -c 'import ast, sys; print(ast.literal_eval(sys.stdin.read().strip()))')
  case "$value" in file://*) python3 -c 'import sys, urllib.parse
print(urllib.parse.unquote(sys.argv[1][7:]))' "$value" ;; *) echo "$value" ;; esac
}

for entry in "${gsettings_desktops[@]}"; do
  read -r desktop schema key <<<"$entry"
  gsettings set "$schema" picture-options centered
  layout "$desktop" desktop "$pics/red.bmp"
  expect_eq "$desktop desktop: quiet" "" "$(cat err.txt)"
  expect_eq "$desktop desktop: the picture" "$pics/red.bmp" "$(picture_of "$schema" "$key")"
  expect_eq "$desktop desktop: placement kept" "'centered'" "$(get "$schema" picture-options)"
  for fit in fill:zoom fit:scaled stretch:stretched center:centered tile:wallpaper; do
    layout "$desktop" "${fit%%:*}" "$pics/lime.bmp"
    expect_eq "$desktop ${fit%%:*}: quiet" "" "$(cat err.txt)"
    expect_eq "$desktop ${fit%%:*}: the picture" "$pics/lime.bmp" "$(picture_of "$schema" "$key")"
    expect_eq "$desktop ${fit%%:*}: picture-options" "'${fit#*:}'" "$(get "$schema" picture-options)"
  done
done

# One picture of the whole box around the monitors, shown spanned; the gap stays black.
composed_files() { find "$XDG_CACHE_HOME" -type f | sort; }
for entry in "${gsettings_desktops[@]}"; do
  read -r desktop schema key <<<"$entry"
  layout "$desktop" fill "LEFT-1=$pics/red.bmp" "RIGHT-2=$pics/lime.bmp"
  expect_eq "$desktop by monitor: quiet" "" "$(cat err.txt)"
  expect_eq "$desktop by monitor: spanned" "'spanned'" "$(get "$schema" picture-options)"
  first=$(picture_of "$schema" "$key")
  expect_eq "$desktop by monitor: made in the cache folder" "$XDG_CACHE_HOME" \
    "${first:0:${#XDG_CACHE_HOME}}"
  expect_eq "$desktop by monitor: the desktop's size" "1024x768" \
    "$(identify -format '%wx%h' "$first" 2>&1)"
  expect_eq "$desktop by monitor: each monitor's picture, black between" \
    "$red $red $lime $lime $black" \
    "$(pixels "$first" 0,0 639,767 640,144 1023,623 1000,100 | tr '\n' ' ' | sed 's/ $//')"

  # Spanned: the left half of the picture on the left, its cut sides on neither.
  layout "$desktop" span "$pics/halves.bmp"
  expect_eq "$desktop span: quiet" "" "$(cat err.txt)"
  expect_eq "$desktop span: spanned" "'spanned'" "$(get "$schema" picture-options)"
  second=$(picture_of "$schema" "$key")
  if [ "$second" != "$first" ]; then pass "$desktop span: a new file"; else
    fail "$desktop span: the same file as before: $second"; fi
  expect_no_file "$desktop span: the one before removed" "$first"
  expect_eq "$desktop span: the only one left" "$second" "$(composed_files)"
  expect_eq "$desktop span: the picture's halves across the monitors" \
    "$red $red $blue $blue" \
    "$(pixels "$second" 0,384 500,384 530,384 900,384 | tr '\n' ' ' | sed 's/ $//')"

  # A picture of its own again: nothing composed is left.
  layout "$desktop" fill "$pics/blue.bmp"
  expect_eq "$desktop plain again: nothing composed left" "" "$(composed_files)"
done

# Without monitors a layout by monitor cannot be composed; a span of one picture is the
# desktop's own.
DISPLAY= layout GNOME fit "LEFT-1=$pics/red.bmp"
expect_eq "no monitors: report" \
  "dorvane: could not set the wallpaper LEFT-1=$pics/red.bmp: GNOME settings: the desktop's monitors are not known" \
  "$(cat err.txt)"
DISPLAY= layout GNOME span "$pics/halves.bmp"
expect_eq "no monitors, span: quiet" "" "$(cat err.txt)"
expect_eq "no monitors, span: the picture itself" "$pics/halves.bmp" \
  "$(picture_of org.gnome.desktop.background picture-uri)"
expect_eq "no monitors, span: spanned" "'spanned'" \
  "$(get org.gnome.desktop.background picture-options)"

# A picture that cannot be read is reported, and the desktop keeps what it shows.
echo "not a picture" >"$pics/broken.bmp"
layout GNOME fill "LEFT-1=$pics/broken.bmp" "RIGHT-2=$pics/red.bmp"
case "$(cat err.txt)" in
  "dorvane: could not set the wallpaper LEFT-1=$pics/broken.bmp, RIGHT-2=$pics/red.bmp: GNOME settings: "*)
    pass "unreadable picture: reported" ;;
  *) fail "unreadable picture: $(cat err.txt)" ;;
esac
expect_eq "unreadable picture: the picture kept" "$pics/halves.bmp" \
  "$(picture_of org.gnome.desktop.background picture-uri)"
expect_eq "unreadable picture: nothing composed left" "" "$(composed_files)"

# --- XFCE ---------------------------------------------------------------------------------------
# The bus starts xfconfd with its own environment: the configuration folder is set first.
source "$(dirname "$0")/xfconf_bus.sh"
start_xfconf_bus
query() { xfconf-query -c xfce4-desktop "$@"; }
properties() { query -l | sort | tr '\n' ' ' | sed 's/ $//'; }
backdrop=/backdrop/screen0

# Monitors as XFCE names them: by connector, by number (1 is RIGHT-2), and one that is gone.
reset_backdrop() {
  query -p /backdrop -r -R 2>/dev/null || true
  for at in monitorLEFT-1/workspace0 monitorLEFT-1/workspace1 monitor1/workspace0 \
    monitorGONE-3/workspace0; do
    query -p "$backdrop/$at/last-image" -n -t string -s /usr/share/old.png
  done
  query -p "$backdrop/monitorGONE-3/workspace0/image-style" -n -t int -s 1
}
reset_backdrop
layout XFCE desktop "LEFT-1=$pics/red.bmp" "RIGHT-2=$pics/lime.bmp"
expect_eq "xfce by monitor: quiet" "" "$(cat err.txt)"
expect_eq "xfce by monitor: LEFT-1, workspace 0" "$pics/red.bmp" \
  "$(query -p $backdrop/monitorLEFT-1/workspace0/last-image)"
expect_eq "xfce by monitor: LEFT-1, workspace 1" "$pics/red.bmp" \
  "$(query -p $backdrop/monitorLEFT-1/workspace1/last-image)"
expect_eq "xfce by monitor: monitor 1 is RIGHT-2" "$pics/lime.bmp" \
  "$(query -p $backdrop/monitor1/workspace0/last-image)"
expect_eq "xfce by monitor: a monitor that is gone keeps its own" "/usr/share/old.png" \
  "$(query -p $backdrop/monitorGONE-3/workspace0/last-image)"
expect_eq "xfce by monitor: no placement written" \
  "$backdrop/monitor1/workspace0/last-image $backdrop/monitorGONE-3/workspace0/image-style $backdrop/monitorGONE-3/workspace0/last-image $backdrop/monitorLEFT-1/workspace0/last-image $backdrop/monitorLEFT-1/workspace1/last-image" \
  "$(properties)"

for fit in center:1 tile:2 stretch:3 fit:4 fill:5 span:6; do
  reset_backdrop
  layout XFCE "${fit%%:*}" "$pics/blue.bmp"
  expect_eq "xfce ${fit%%:*}: quiet" "" "$(cat err.txt)"
  for at in monitorLEFT-1/workspace0 monitorLEFT-1/workspace1 monitor1/workspace0 \
    monitorGONE-3/workspace0; do
    expect_eq "xfce ${fit%%:*}: $at" "$pics/blue.bmp" "$(query -p "$backdrop/$at/last-image")"
    expect_eq "xfce ${fit%%:*}: $at style" "${fit#*:}" "$(query -p "$backdrop/$at/image-style")"
  done
done

# Pictures by monitor with a fit: only those monitors' styles change.
reset_backdrop
layout XFCE fit "RIGHT-2=$pics/lime.bmp"
expect_eq "xfce one monitor: its picture" "$pics/lime.bmp" \
  "$(query -p $backdrop/monitor1/workspace0/last-image)"
expect_eq "xfce one monitor: its style" 4 "$(query -p $backdrop/monitor1/workspace0/image-style)"
expect_eq "xfce one monitor: the other kept" "/usr/share/old.png" \
  "$(query -p $backdrop/monitorLEFT-1/workspace0/last-image)"
expect_eq "xfce one monitor: the other's style not written" "" \
  "$(query -p $backdrop/monitorLEFT-1/workspace0/image-style 2>/dev/null || true)"

# A fresh desktop: workspace 0 of each monitor, by name.
query -p /backdrop -r -R
layout XFCE tile "LEFT-1=$pics/red.bmp" "RIGHT-2=$pics/lime.bmp"
expect_eq "xfce fresh: quiet" "" "$(cat err.txt)"
expect_eq "xfce fresh: each monitor's first workspace" \
  "$backdrop/monitorLEFT-1/workspace0/image-style $backdrop/monitorLEFT-1/workspace0/last-image $backdrop/monitorRIGHT-2/workspace0/image-style $backdrop/monitorRIGHT-2/workspace0/last-image" \
  "$(properties)"
expect_eq "xfce fresh: RIGHT-2's picture" "$pics/lime.bmp" \
  "$(query -p $backdrop/monitorRIGHT-2/workspace0/last-image)"
expect_eq "xfce fresh: RIGHT-2's style" 2 "$(query -p $backdrop/monitorRIGHT-2/workspace0/image-style)"

# None of the desktop's monitors in the layout: nothing written, and said. (Without a display,
# so that the root window does not take it instead.)
reset_backdrop
before=$(properties)
DISPLAY= layout XFCE fill "HDMI-9=$pics/red.bmp"
expect_eq "xfce unknown monitor: report" \
  "dorvane: could not set the wallpaper HDMI-9=$pics/red.bmp: xfconf: none of the desktop's monitors is in the layout" \
  "$(cat err.txt)"
expect_eq "xfce unknown monitor: nothing written" "$before" "$(properties)"

# --- KDE Plasma ---------------------------------------------------------------------------------
# A stand-in for the Plasma shell on the same bus keeps the scripts; the stand-in desktops run
# them with Plasma's screens: RIGHT-2 is its screen 0 and LEFT-1 its screen 1.
here=$(cd "$(dirname "$0")" && pwd)
mkdir plasma
# The system's Python: its GObject bindings are a system package.
/usr/bin/python3 "$here/plasma_bus_standin.py" plasma &
e2e_on_exit "kill $!"
wait_for "the Plasma stand-in to own its name" test -e plasma/ready || give_up "no Plasma stand-in"
echo '{"screens": [[640, 144, 384, 480], [0, 0, 640, 768]], "desktops": [0, 1]}' >screens.json
# plasma_shows FIT PICTURE...: sets the layout, and prints what each desktop then shows, one
# "PATH FILL-MODE" line each.
plasma_shows() {
  layout KDE "$@"
  local last
  last=$(find plasma -name '*.js' | wc -l)
  node "$here/plasma_standin.js" "plasma/$last.js" shown.json screens.json
  python3 -c 'import json, sys
for d in json.load(open("shown.json")): print(d["image"], d["fillMode"])'
}

expect_eq "plasma by monitor: each screen its monitor's picture" \
  "$pics/lime.bmp 1
$pics/red.bmp 1" "$(plasma_shows fit "LEFT-1=$pics/red.bmp" "RIGHT-2=$pics/lime.bmp")"
expect_eq "plasma by monitor: quiet" "" "$(cat err.txt)"

shown=$(plasma_shows span "$pics/halves.bmp")
expect_eq "plasma span: quiet" "" "$(cat err.txt)"
right=$(sed -n '1s/ [^ ]*$//p' <<<"$shown") left=$(sed -n '2s/ [^ ]*$//p' <<<"$shown")
expect_eq "plasma span: each screen's part filled" "2 2" "$(awk '{print $NF}' <<<"$shown" | tr '\n' ' ' | sed 's/ $//')"
expect_eq "plasma span: composed for each screen" "$(composed_files)" \
  "$(printf '%s\n' "$left" "$right" | sort)"
expect_eq "plasma span: RIGHT-2's part at its size" "384x480" "$(identify -format '%wx%h' "$right")"
expect_eq "plasma span: LEFT-1's part at its size" "640x768" "$(identify -format '%wx%h' "$left")"
expect_eq "plasma span: the halves where the span puts them" "$red $blue $blue" \
  "$(pixels "$left" 100,384 600,384 | tr '\n' ' ')$(pixels "$right" 200,240)"

e2e_finish
