#!/usr/bin/env bash
# XFCE: the real xfconf daemon, started on demand by a private session bus, given the picture
# through the probe and read back with xfconf-query. An X server of the script's own shows the
# outputs a fresh desktop names its monitors by, and takes the picture when xfconf is missing.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red

# The bus starts xfconfd with its own environment: the configuration folder is set first.
export XDG_CONFIG_HOME=$tmp/config
source "$(dirname "$0")/xfconf_bus.sh"
start_xfconf_bus
e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"

probe() { XDG_CURRENT_DESKTOP=XFCE "$PROBE" wallpaper "$1" 2>err.txt; }
query() { xfconf-query -c xfce4-desktop "$@"; }
properties() { query -l | sort | tr '\n' ' '; }

# Two monitors with two workspaces each, and the placement of one of them.
images=()
for monitor in monitorHDMI-1 monitoreDP-1; do
  for workspace in 0 1; do
    images+=("/backdrop/screen0/$monitor/workspace$workspace/last-image")
    query -p "${images[-1]}" -n -t string -s /usr/share/old.png
  done
done
query -p /backdrop/screen0/monitoreDP-1/workspace1/image-style -n -t int -s 2
before=$(properties)

for i in "${!tricky[@]}"; do
  what=$(shows "${tricky_names[i]}")
  DISPLAY= probe "${tricky[i]}"
  expect_eq "$what quiet" "" "$(cat err.txt)"
  for image in "${images[@]}"; do
    expect_eq "$what $image" "${tricky[i]}" "$(query -p "$image")"
  done
done
expect_eq "no property added" "$before" "$(properties)"
expect_eq "placement kept" 2 "$(query -p /backdrop/screen0/monitoreDP-1/workspace1/image-style)"

# A desktop that never had a picture: the first workspace of each connected output.
query -p /backdrop -r -R
DISPLAY=$PROBE_DISPLAY probe "${tricky[1]}"
expect_eq "fresh desktop quiet" "" "$(cat err.txt)"
expect_eq "fresh desktop: the X output's first workspace" \
  "/backdrop/screen0/monitorscreen/workspace0/last-image " "$(properties)"
expect_eq "fresh desktop: its picture" "${tricky[1]}" \
  "$(query -p /backdrop/screen0/monitorscreen/workspace0/last-image)"

# ... and without an X display there is no monitor to name.
query -p /backdrop -r -R
DISPLAY= probe "${tricky[0]}"
expect_eq "no monitor known: report" \
  "dorvane: could not set the wallpaper ${tricky[0]}: xfconf: no monitor has a picture yet, and no connected X output is known" \
  "$(cat err.txt)"

# Without xfconf, an XFCE session on X11 falls back to the root window.
DISPLAY=$PROBE_DISPLAY DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-bus probe "${tricky[2]}"
expect_eq "no xfconf: the root window takes it quietly" "" "$(cat err.txt)"
if [ -n "$(DISPLAY=$PROBE_DISPLAY xprop -root _XROOTPMAP_ID | sed -n 's/.*pixmap id # //p')" ]; then
  pass "no xfconf: root window pixmap set"
else
  fail "no xfconf: no root window pixmap"
fi
DISPLAY= DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-bus probe "${tricky[2]}"
case "$(cat err.txt)" in
  "dorvane: could not set the wallpaper ${tricky[2]}: xfconf: no session bus: "*) pass "no bus reported" ;;
  *) fail "no bus report: $(cat err.txt)" ;;
esac

e2e_finish
