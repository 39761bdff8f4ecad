#!/usr/bin/env bash
# The real Enlightenment (Debian's 0.25) as the desktop: a session of its own on an X server of the
# test's own, with its own session bus, run as nobody (the bus admits only its own user) from a
# ready profile that skips the first-run wizard and loads the message bus module. Two screens side
# by side (Enlightenment's fake Xinerama screens, matched by two RandR monitors for Dorvane), zone
# 0 the left. Each run of the program is checked twice: in the background list Enlightenment saves
# in its configuration (its D-Bus List answers garbage), and on the screen.
#   dorvane PATH: a PNG, a JPEG and a bitmap, each shown as it is on every desk of both screens;
#                 hostile names the same, except a backslash or a name that is not UTF-8, which
#                 go through copies composed per screen.
#   dorvane AUTO: a picture per monitor (WEach=1), composed per screen, each on its own zone.
#   Without the message bus module (Debian's standard profile leaves it out) the reason says so.
source "$(dirname "$0")/lib.sh"
if ! command -v enlightenment_start >/dev/null || ! command -v eet >/dev/null; then
  echo "skipped: Enlightenment or eet is not installed (scripts/setup.sh installs both)"
  exit 77
fi
E_UID=65534
profiles=/usr/share/enlightenment/data/config
tmp=$(e2e_tempdir)
# nobody must reach the session's folders through every one above them.
up=$tmp
while [ "$up" != / ] && [ "$up" != "${TMPDIR:-/tmp}" ]; do
  chmod a+x "$up"
  up=$(dirname "$up")
done

own_x_server "$ENLIGHTENMENT_DISPLAY" 2304x768 || give_up "no X server"
screens=(1280x720+0+0 1024x768+1280+0)

# The profile: the standard one, with only the message bus module, a grid of 2 x 2 desks and no
# screen saver.
home=$tmp/home
config=$home/.e/e/config
mkdir -p "$config/default" "$tmp/runtime" "$home/pictures"
cp "$profiles"/standard/*.cfg "$config/default/"
cp "$profiles/profile.cfg" "$config/"
eet -d "$profiles/standard/e.cfg" config "$tmp/e.txt"
python3 - "$tmp/e.txt" <<'PYTHON'
import re, sys
text = open(sys.argv[1]).read()
start = text.index('    group "modules" list {')
end = text.index('\n    }\n', start) + len('\n    }\n')
modules = ('    group "modules" list {\n        group "E_Config_Module" struct {\n'
           '            value "name" string: "msgbus";\n            value "enabled" uchar: 1;\n'
           '        }\n    }\n')
text = text[:start] + modules + text[end:]
settings = {"zone_desks_x_count": 2, "zone_desks_y_count": 2,
            # The screen is read for minutes: no blanking when nobody types.
            "screensaver_enable": 0, "dpms_enable": 0}
for key, value in settings.items():
    text, count = re.subn(r'value "%s" int: -?\d+;' % key, 'value "%s" int: %d;' % (key, value),
                          text)
    if count != 1:
        sys.exit("no setting %s in the standard profile" % key)
open(sys.argv[1], "w").write(text)
PYTHON
eet -e "$config/default/e.cfg" config "$tmp/e.txt" 1
chown -R "$E_UID:$E_UID" "$home" "$tmp/runtime"
chmod 700 "$tmp/runtime"

# Every process of the session carries the marker, also those that leave its process group.
marker=DORVANE_TEST_SESSION=$tmp
session_processes() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    if tr '\0' '\n' 2>/dev/null <"$environ" | grep -qxF -- "$marker"; then
      environ=${environ#/proc/}
      echo "${environ%/environ}"
    fi
  done
}
end_session() {
  local pids
  pids=$(session_processes)
  # shellcheck disable=SC2086  # a list of process ids
  [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
}
e2e_on_exit end_session
fake_screens=()
for screen in "${screens[@]}"; do fake_screens+=(-fake-xinerama-screen "$screen"); done
# shellcheck disable=SC2016  # the session's shell expands them
setsid setpriv --reuid=$E_UID --regid=$E_UID --clear-groups env -i PATH="$PATH" HOME="$home" \
  XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY="$DISPLAY" "$marker" \
  dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$HOME/bus" &&
    exec enlightenment_start "$@"' enlightenment "${fake_screens[@]}" >"$tmp/e.log" 2>&1 &
# end_session ends it, without a word from this shell.
disown

# as_user COMMAND...: COMMAND as a program of the session, with the environment Enlightenment gives
# the programs it starts.
as_user() {
  setpriv --reuid=$E_UID --regid=$E_UID --clear-groups env -i PATH="$PATH" HOME="$home" \
    XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$(cat "$home/bus")" \
    XDG_CURRENT_DESKTOP=Enlightenment E_START=enlightenment_start "$@"
}
bus_answers() {
  [ -s "$home/bus" ] && as_user gdbus introspect --session -d org.enlightenment.wm.service \
    -o /org/enlightenment/wm/RemoteObject 2>/dev/null | grep -q 'org.enlightenment.wm.Desktop.Background'
}
session_report() {
  echo "Enlightenment's log:"
  grep -v '^ERR.*\(system_bus_socket\|conn == NULL\|UPower\|hostname1\)' "$home/.e-log.log" 2>/dev/null |
    tail -n 20
  tail -n 5 "$tmp/e.log"
}
if ! wait_for "Enlightenment's background interface on its bus" bus_answers; then
  session_report >&2
  give_up "Enlightenment did not come up"
fi
# Enlightenment sets the server's RandR screen up as it starts, which drops monitors made before.
xrandr --setmonitor LEFT 1280/339x720/190+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1024/271x768/203+1280+0 none >/dev/null
monitors() { xrandr --listmonitors | sed -n 's/^ *[0-9]*: \([A-Z]*\) .*+\([0-9]*\)+0 .*/\1 \2/p' | tr '\n' ' '; }
await_eq "two RandR monitors as Enlightenment's screens" "LEFT 0 RIGHT 1280 " monitors
grid=$(as_user gdbus call --session -d org.enlightenment.wm.service -o /org/enlightenment/wm/RemoteObject \
  -m org.enlightenment.wm.Desktop.GetVirtualCount)
expect_eq "a grid of 2 x 2 desks" "(2, 2)" "$grid"

# saved_backgrounds: "ZONE DESK_X DESK_Y FILE" for each background Enlightenment saved, sorted
# (eet writes a line break in a string as \n).
saved_backgrounds() {
  eet -d "$config/default/e.cfg" config /dev/stdout 2>/dev/null | python3 -c '
import re, sys
text = sys.stdin.read()
start = text.find("group \"desktop_backgrounds\" list {")
rows = []
if start >= 0:
    for zone, x, y, name in re.findall(
            r"\"zone\" int: (\d+);\s*value \"desk_x\" int: (\d+);\s*value \"desk_y\" int: (\d+);"
            r"\s*value \"file\" string: \"((?:[^\"\\]|\\.)*)\";", text[start:]):
        name = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m[1], m[1]), name)
        rows.append("%s %s %s %s" % (zone, x, y, name))
print("\n".join(sorted(rows)))'
}
# every_desk FILE0 FILE1: the saved list when zone 0 shows FILE0 and zone 1 FILE1 on every desk.
every_desk() {
  local zone x y files=("$1" "$2")
  for zone in 0 1; do
    for x in 0 1; do
      for y in 0 1; do echo "$zone $x $y ${files[zone]}"; done
    done
  done
}
shot=$tmp/screen.png
# The middle of the top half of each screen: the centre of the left one holds a message of
# Enlightenment's (its system helper is denied to nobody).
left=(640 150) right=(1792 150)
# screen_rgb X Y: "R,G,B" (0..255) of the screen at X,Y.
screen_rgb() {
  screenshot "$shot" &&
    convert "$shot" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:
}
# rgb_of COLOUR: "R,G,B" of an ImageMagick colour.
rgb_of() { convert "xc:$1" -format "%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]" info:; }
# shows_near X Y R,G,B: whether the screen shows that colour at X,Y, give or take JPEG's rounding.
shows_near() {
  local got want
  IFS=, read -r -a got <<<"$(screen_rgb "$1" "$2")"
  IFS=, read -r -a want <<<"$3"
  [ "${#got[@]}" -eq 3 ] && [ $(((got[0] - want[0]) ** 2 + (got[1] - want[1]) ** 2 + (got[2] - want[2]) ** 2)) -le 48 ]
}
# await_colour WHAT X Y COLOUR: waits until the screen shows COLOUR at X,Y, and checks it.
await_colour() {
  local rgb
  rgb=$(rgb_of "$4")
  wait_for "$1: $rgb at $2,$3" shows_near "$2" "$3" "$rgb" || true
  if shows_near "$2" "$3" "$rgb"; then pass "$1"; else fail "$1: $rgb expected, $(screen_rgb "$2" "$3") shown"; fi
}

app=$tmp/app
install_program "$app"
chown -R "$E_UID:$E_UID" "$app"
# shellcheck disable=SC2034  # read by common.sh
PROGRAM_RUNNER=(setpriv --reuid="$E_UID" --regid="$E_UID" --clear-groups env -i PATH="$PATH"
  HOME="$home" XDG_RUNTIME_DIR="$tmp/runtime" DISPLAY="$DISPLAY"
  DBUS_SESSION_BUS_ADDRESS="$(cat "$home/bus")" XDG_CURRENT_DESKTOP=Enlightenment
  E_START=enlightenment_start)
pictures=$home/pictures
convert -size 320x240 xc:red "$pictures/red.png"
convert -size 320x240 xc:blue "$pictures/blue.jpg"
convert -size 320x240 xc:lime "BMP3:$pictures/lime.bmp"
chown -R "$E_UID:$E_UID" "$pictures"

# show WHAT PATH COLOUR: dorvane PATH puts PATH itself on every desk of both screens.
show() {
  local what=$1 path=$2 colour=$3
  expect_eq "$what: exit code" 0 "$(run_program "$app" "$path")"
  expect_eq "$what: quiet" "" "$(program_stderr)"
  await_eq "$what: saved for every desk and screen" "$(every_desk "$path" "$path")" saved_backgrounds
  await_colour "$what: shown on the left screen" "${left[@]}" "$colour"
  await_colour "$what: shown on the right screen" "${right[@]}" "$colour"
}
show "PNG" "$pictures/red.png" red
show "JPEG" "$pictures/blue.jpg" blue
show "bitmap" "$pictures/lime.bmp" lime

# Hostile names reach Enlightenment byte for byte, through no shell. A backslash, which it would
# leave black, goes through copies composed per screen instead.
source "$E2E_LIB/../../shell/linux/tricky_names.sh"
colours=(red blue)
make_tricky_pictures "$pictures/tricky" "${colours[@]}"
chown -R "$E_UID:$E_UID" "$pictures"
# zone_files: "ZONE FILE" for each zone's picture in the saved list, one a line.
zone_files() { saved_backgrounds | awk '{ print $1, $4 }' | sort -u; }
# composed_shown WHAT: each zone shows a picture composed in the cache, at its screen's size.
composed_shown() {
  local zones zone file
  zones=$(zone_files)
  expect_eq "$1: one picture per zone" 2 "$(wc -l <<<"$zones")"
  for zone in 0 1; do
    file=$(sed -n "s/^$zone //p" <<<"$zones")
    expect_match "$1: zone $zone's picture composed in the cache" "$file" "$home/\\.cache/dorvane/.*"
    expect_eq "$1: zone $zone's picture at its screen's size" "${screens[zone]%%+*}" \
      "$(identify -format '%wx%h' "$file" 2>/dev/null || echo none)"
  done
}
# show_composed WHAT PATH COLOUR: dorvane PATH puts copies of PATH composed per screen on them.
show_composed() {
  local what=$1 path=$2 colour=$3 before
  before=$(saved_backgrounds)
  expect_eq "$what: exit code" 0 "$(run_program "$app" "$path")"
  expect_eq "$what: quiet" "" "$(program_stderr)"
  await_colour "$what: shown on the left screen" "${left[@]}" "$colour"
  await_colour "$what: shown on the right screen" "${right[@]}" "$colour"
  changed() { [ "$(saved_backgrounds)" != "$before" ]; }
  wait_for "$what: saved" changed || true
  composed_shown "$what"
}
for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  if [[ "$path" == *\\* ]]; then
    show_composed "$what" "$path" "${tricky_colour[i]}"
  else
    show "$what" "$path" "${tricky_colour[i]}"
  fi
done
# A D-Bus string is UTF-8 text: a name that is not goes through composed copies too.
latin1=$pictures/$'caf\xe9.bmp'
convert -size 64x48 xc:orange "BMP3:$latin1"
chown "$E_UID:$E_UID" "$latin1"
show_composed "a name that is not UTF-8" "$latin1" orange

# AUTO with a folder per monitor: each screen gets its own picture, composed at its size.
mkdir -p "$home/left" "$home/right"
convert -size 320x240 xc:yellow "$home/left/yellow.bmp"
convert -size 320x240 xc:magenta "$home/right/magenta.bmp"
write_settings "$app/dorvane.ini" "$home/left/" "" 0
printf 'WEach=1\r\nWFit=fill\r\nWDir.LEFT=%s\r\nWDir.RIGHT=%s\r\n' "$home/left/" "$home/right/" \
  >>"$app/dorvane.ini"
chown -R "$E_UID:$E_UID" "$app" "$home/left" "$home/right"
before=$(saved_backgrounds)
expect_eq "AUTO: exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "AUTO: quiet" "" "$(program_stderr)"
await_colour "AUTO: the left screen's picture" "${left[@]}" yellow
await_colour "AUTO: the right screen's picture" "${right[@]}" magenta
# Enlightenment saves its list a few seconds after a change: until then it names the copies of
# the run before, which this run's copies have replaced.
changed() { [ "$(saved_backgrounds)" != "$before" ]; }
wait_for "AUTO: saved" changed || true
composed_shown "AUTO"

# Without its message bus module, Enlightenment's object answers for its core alone: the reason
# names the module.
as_user gdbus call --session -d org.enlightenment.wm.service -o /org/enlightenment/wm/RemoteObject \
  -m org.enlightenment.wm.Module.Unload msgbus >/dev/null
module_gone() { ! bus_answers; }
wait_for "the message bus module to be unloaded" module_gone || true
run_program "$app" --verbose "$pictures/red.png" >/dev/null
expect_match "without the message bus module: the reason" "$(program_stderr)" \
  "dorvane: Enlightenment .* was passed over: its message bus module \(msgbus\), which takes the wallpaper, is not loaded: enable it among Enlightenment's modules"

[ "$E2E_FAILED" -eq 0 ] || session_report >&2
e2e_finish
