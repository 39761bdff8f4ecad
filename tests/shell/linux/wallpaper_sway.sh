#!/usr/bin/env bash
# sway: the real compositor, headless, given the picture over its IPC socket by the probe. sway
# starts swaybg with the file and the mode of each output, which is read back from swaybg's
# arguments. sway refuses to run as root, so it runs as nobody.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
chmod 755 "$E2E_ROOT" "$tmp"
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red
convert -size 64x48 xc:gray "BMP3:$tmp/first.bmp"
chmod -R a+rX "$tmp"

runtime=$tmp/runtime
mkdir -m 700 "$runtime"
chown 65534:65534 "$runtime"
# The user's placements: centred everywhere, tiled over a colour on the second output.
cat >config <<CONFIG
set \$second HEADLESS-2
output * bg $tmp/first.bmp center
output \$second {
  bg $tmp/first.bmp tile #102030
}
CONFIG
chmod 644 config
env -i PATH="$PATH" HOME="$tmp" XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless \
  WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  setpriv --reuid=65534 --regid=65534 --clear-groups sway -c "$tmp/config" >sway.log 2>&1 &
sway_pid=$!
e2e_on_exit "kill $sway_pid"
for _ in $(seq 100); do
  SWAYSOCK=$(find "$runtime" -name 'sway-ipc.*.sock' 2>/dev/null | head -n 1)
  [ -n "$SWAYSOCK" ] && break
  sleep 0.1
done
[ -n "$SWAYSOCK" ] || { fail "sway did not start: $(tail -n 5 sway.log)"; e2e_finish; exit 1; }
export SWAYSOCK XDG_CURRENT_DESKTOP=sway WAYLAND_DISPLAY=wayland-1

# swaybg_args: the arguments of the swaybg that this sway runs now (it runs detached, with sway's
# environment), one a line; "" when none runs.
swaybg_args() {
  local pid
  for pid in $(pgrep -x swaybg); do
    # Zombies of earlier ones have no environment left.
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$runtime"; then
      tr '\0' '\n' <"/proc/$pid/cmdline" | tail -n +2
      return
    fi
  done
}
# expect_swaybg WHAT ARGS...: swaybg runs with these arguments within 5 s.
expect_swaybg() {
  local what=$1 expected actual
  shift
  expected=$(printf '%s\n' "$@")
  for _ in $(seq 50); do
    actual=$(swaybg_args)
    [ "$actual" == "$expected" ] && break
    sleep 0.1
  done
  expect_eq "$what" "$expected" "$actual"
}

expect_swaybg "sway's own start" -o '*' -i "$tmp/first.bmp" -m center \
  -o HEADLESS-2 -i "$tmp/first.bmp" -m tile -c '#102030'
for i in "${!tricky[@]}"; do
  what=$(shows "${tricky_names[i]}")
  path=${tricky[i]}
  "$PROBE" wallpaper "$path" 2>err.txt
  if [[ "$path" == *$'\n'* ]]; then
    # The IPC server would cut the command at the line break.
    expect_eq "$what refused" \
      "dorvane: could not set the wallpaper $path: sway: sway's commands cannot hold a path with a line break" \
      "$(cat err.txt)"
    continue
  fi
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_swaybg "$what shown with each output's placement" -o '*' -i "$path" -m center \
    -o HEADLESS-2 -i "$path" -m tile -c '#102030'
done

SWAYSOCK=$tmp/none "$PROBE" wallpaper "${tricky[0]}" 2>err.txt
expect_eq "no sway" \
  "dorvane: could not set the wallpaper ${tricky[0]}: sway: cannot connect to $tmp/none: No such file or directory" \
  "$(cat err.txt)"

e2e_finish
