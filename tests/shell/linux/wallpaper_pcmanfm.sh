#!/usr/bin/env bash
# LXQt: the real pcmanfm-qt drawing the desktop on an X server of the script's own, on a private
# session bus, given the picture through the probe. The desktop window then shows that picture:
# each one has its own colour, so only the exact path can show it.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORM
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red lime blue

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The user's placement, which must stay.
settings=$XDG_CONFIG_HOME/pcmanfm-qt/default/settings.conf
mkdir -p "$(dirname "$settings")"
printf '[Desktop]\nWallpaperMode=stretch\nBgColor=#000000\n' >"$settings"

bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
e2e_on_exit "kill $(sed -n 2p <<<"$bus")"
e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"
export DISPLAY=$PROBE_DISPLAY XDG_CURRENT_DESKTOP=LXQt

pcmanfm-qt --desktop >pcmanfm.log 2>&1 &
# It may save its settings as it ends: it must be gone before its folder is removed.
e2e_on_exit "kill $!; wait $!"
for _ in $(seq 100); do
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.pcmanfm.PCManFM 2>/dev/null | grep -q true && break
  sleep 0.1
done

# desktop_colour EXPECTED: the colour in the middle of the screen, once it is EXPECTED or after 5 s.
desktop_colour() {
  local colour
  for _ in $(seq 25); do
    import -window root screen.png
    colour=$(convert screen.png -format "%[pixel:p{512,384}]" info:)
    [ "$colour" == "$1" ] && break
    sleep 0.2
  done
  echo "$colour"
}

for i in "${!tricky[@]}"; do
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "${tricky[i]}" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what shown" "${tricky_colour[i]}" "$(desktop_colour "${tricky_colour[i]}")"
done
expect_eq "placement kept" "WallpaperMode=stretch" "$(grep '^WallpaperMode=' "$settings")"

e2e_finish
