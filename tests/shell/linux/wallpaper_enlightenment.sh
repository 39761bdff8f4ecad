#!/usr/bin/env bash
# Enlightenment: its D-Bus background interface, served on a private session bus by a stand-in
# (enlightenment_bus_standin.py, from the interface Enlightenment's message bus module declares;
# Enlightenment itself cannot run here) with a grid of two by two desks. Every desk gets the
# picture, passed as a D-Bus string, byte for byte.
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
# GLib's Python binding is the system's.
/usr/bin/python3 "$(dirname "$0")/enlightenment_bus_standin.py" "$log" 2 2 >standin.log 2>&1 &
standin=$!
e2e_on_exit "kill $standin"
has_owner() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.enlightenment.wm.service 2>/dev/null | grep -q true
}
# Waits until the stand-in owns its name, or has ended.
settled() { has_owner || ! kill -0 "$standin" 2>/dev/null; }
wait_for "the stand-in on the bus" settled && has_owner || give_up "no stand-in: $(cat standin.log)"
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "$path" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what on every desk" "0 0 0 $path
0 0 1 $path
0 1 0 $path
0 1 1 $path" "$(cat "$log")"
done
latin1=$tmp/$'caf\xe9.bmp'
cp "${tricky[0]}" "$latin1"
"$PROBE" wallpaper "$latin1" 2>err.txt
expect_eq "a name that is not UTF-8" \
  "$(refusal "$latin1" "Enlightenment: the path is not UTF-8 text")" "$(cat err.txt)"
"$PROBE" desktop-layout center "${tricky[0]}" 2>err.txt
expect_eq "a placement of its own without the monitors" "$(refusal "${tricky[0]}" \
  "Enlightenment: the monitors are not known, so the placement cannot be made")" "$(cat err.txt)"

e2e_finish
