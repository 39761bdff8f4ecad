#!/usr/bin/env bash
# Enlightenment: its D-Bus background interface, served on a private session bus by a stand-in
# (enlightenment_bus_standin.py, with the signatures the real one introspects) with a grid of two
# by two desks. Every desk gets the picture, passed as a D-Bus string, byte for byte; a path with
# a backslash, which Enlightenment takes but leaves black, is refused before any call. The real
# Enlightenment is tried in tests/e2e/linux/enlightenment_session.sh.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE XDG_SESSION_TYPE \
  XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red
export XDG_CACHE_HOME=$tmp/cache XDG_CURRENT_DESKTOP=Enlightenment

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
e2e_on_exit "kill $(sed -n 2p <<<"$bus")"
log=$tmp/backgrounds
has_owner() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.enlightenment.wm.service 2>/dev/null | grep -q true
}
# start_standin [container]: the stand-in on the bus, in Enlightenment's form or E17's.
start_standin() {
  # GLib's Python binding is the system's.
  /usr/bin/python3 "$(dirname "$0")/enlightenment_bus_standin.py" "$log" 2 2 "$@" >standin.log 2>&1 &
  standin=$!
  e2e_on_exit "kill $standin 2>/dev/null"
  # Waits until the stand-in owns its name, or has ended.
  settled() { has_owner || ! kill -0 "$standin" 2>/dev/null; }
  wait_for "the stand-in on the bus" settled && has_owner || give_up "no stand-in: $(cat standin.log)"
}
start_standin
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  [[ "$path" != *\\* ]] || continue
  "$PROBE" wallpaper "$path" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what on every desk" "0 0 0 $path
0 0 1 $path
0 1 0 $path
0 1 1 $path" "$(cat "$log")"
done
for path in "${tricky[@]}"; do
  [[ "$path" == *\\* ]] || continue
  rm -f "$log"
  "$PROBE" wallpaper "$path" 2>err.txt
  expect_eq "$(shows "$path"): refused" \
    "$(refusal "$path" "Enlightenment: it cannot show a path that holds a backslash")" "$(cat err.txt)"
  expect_no_file "$(shows "$path"): no desk changed" "$log"
done
latin1=$tmp/$'caf\xe9.bmp'
cp "${tricky[0]}" "$latin1"
"$PROBE" wallpaper "$latin1" 2>err.txt
expect_eq "a name that is not UTF-8" \
  "$(refusal "$latin1" "Enlightenment: the path is not UTF-8 text")" "$(cat err.txt)"
"$PROBE" desktop-layout center "${tricky[0]}" 2>err.txt
expect_eq "a placement of its own without the monitors" "$(refusal "${tricky[0]}" \
  "Enlightenment: the monitors are not known, so the placement cannot be made")" "$(cat err.txt)"

# E17's form, which its forks keep: the container comes first.
kill "$standin"
gone() { ! has_owner; }
wait_for "the stand-in to leave the bus" gone || true
rm -f "$log"
start_standin container
"$PROBE" wallpaper "${tricky[0]}" 2>err.txt
expect_eq "E17's form: quiet" "" "$(cat err.txt)"
expect_eq "E17's form: on every desk" "0 0 0 ${tricky[0]}
0 0 1 ${tricky[0]}
0 1 0 ${tricky[0]}
0 1 1 ${tricky[0]}" "$(cat "$log")"

e2e_finish
