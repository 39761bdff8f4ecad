#!/usr/bin/env bash
# A layer-shell compositor without a background of its own (river, Wayfire without its shell,
# Hyprland without hyprpaper): the real swaybg, started by the probe on a headless sway that
# stands in for it. The session names another compositor and sway's IPC socket is out of reach,
# so only the layer-shell path can draw; what each output shows is taken by grim.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
source "$(dirname "$0")/sway_session.sh"
tmp=$(e2e_tempdir)
unset DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION HYPRLAND_INSTANCE_SIGNATURE
chmod 755 "$E2E_ROOT" "$tmp"
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red lime blue
convert -size 64x48 xc:yellow "BMP3:$tmp/yellow.bmp"
convert -size 64x48 xc:magenta "BMP3:$tmp/magenta.bmp"
chmod -R a+rX "$tmp"

sway_session_start "$tmp/sway"
unset SWAYSOCK
export XDG_RUNTIME_DIR=$SWAY_RUNTIME XDG_CACHE_HOME=$tmp/cache

# ours: the ids of the swaybg processes of this user started for this compositor, other than
# those of FOREIGN (ids separated by blanks).
foreign=""
ours() {
  local pid
  for pid in $(pgrep -x -u "$(id -u)" swaybg); do
    [[ " $foreign " == *" $pid "* ]] && continue
    grep -qz "^WAYLAND_DISPLAY=$WAYLAND_DISPLAY\$" "/proc/$pid/environ" 2>/dev/null || continue
    grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null && continue
    echo "$pid"
  done
}
count_ours() { ours | wc -l; }
rgb() { convert "xc:$1" -format "%[fx:int(255*r+0.5)],%[fx:int(255*g+0.5)],%[fx:int(255*b+0.5)]" info:; }
# The probe's report as the program gives it (the desktop's name, the file and each reason).
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

# Another program's swaybg of the same user, and one of sway's own user: never touched.
swaybg -o NO-SUCH-OUTPUT -c '#123456' >/dev/null 2>&1 &
foreign="$!"
sway_user swaybg -o NO-SUCH-OUTPUT -c '#654321' >/dev/null 2>&1 &
foreign_user_pid=$!
e2e_on_exit "kill $foreign $foreign_user_pid 2>/dev/null"
e2e_on_exit "for p in \$(pgrep -x -u $(id -u) swaybg); do grep -qz '^WAYLAND_DISPLAY=$WAYLAND_DISPLAY\$' /proc/\$p/environ && kill \$p; done 2>/dev/null"

# --- Each session that names a layer-shell compositor ---------------------------------------
for desktop in river Wayfire Hyprland; do
  export XDG_CURRENT_DESKTOP=$desktop
  [ "$desktop" == Hyprland ] && export HYPRLAND_INSTANCE_SIGNATURE=no-hyprpaper-here
  "$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
  expect_eq "$desktop: quiet" "" "$(cat err.txt)"
  await_output_pixel "$desktop: first output" HEADLESS-1 640 360 "$(rgb yellow)"
  await_output_pixel "$desktop: second output" HEADLESS-2 512 384 "$(rgb yellow)"
  "$PROBE" wallpaper "$tmp/magenta.bmp" 2>/dev/null
  await_output_pixel "$desktop: replaced" HEADLESS-1 640 360 "$(rgb magenta)"
  wait_for "$desktop: one swaybg of the program's" equals 1 count_ours || true
  expect_eq "$desktop: one swaybg of the program's" 1 "$(count_ours)"
  unset HYPRLAND_INSTANCE_SIGNATURE
done
export XDG_CURRENT_DESKTOP=river

# --- The program tells which mechanism set the picture -----------------------------------------
HYPRLAND_INSTANCE_SIGNATURE=none XDG_CURRENT_DESKTOP=Hyprland DORVANE_VERBOSE=1 \
  "$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_match "verbose: hyprpaper passed over" "$(sed -n 1p err.txt)" \
  "dorvane: hyprpaper \(tried as the session names its desktop \(XDG_CURRENT_DESKTOP=Hyprland\)\) was passed over: hyprpaper is not running .*"
expect_eq "verbose: swaybg set it" \
  "dorvane: the wallpaper was set by swaybg, tried as the session names its desktop (XDG_CURRENT_DESKTOP=Hyprland)" \
  "$(sed -n 2p err.txt)"

# --- Hostile names: argument vectors, no shell --------------------------------------------------
for i in "${!tricky[@]}"; do
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "${tricky[i]}" 2>err.txt
  expect_eq "$what quiet" "" "$(cat err.txt)"
  await_output_pixel "$what shown" HEADLESS-2 512 384 "$(rgb "${tricky_colour[i]}")"
done

# --- A picture per output, and the placement ----------------------------------------------------
"$PROBE" desktop-layout fill HEADLESS-1="$tmp/yellow.bmp" HEADLESS-2="$tmp/magenta.bmp" 2>err.txt
expect_eq "per output: quiet" "" "$(cat err.txt)"
await_output_pixel "per output: first" HEADLESS-1 640 360 "$(rgb yellow)"
await_output_pixel "per output: second" HEADLESS-2 512 384 "$(rgb magenta)"
"$PROBE" desktop-layout center "$tmp/magenta.bmp" 2>err.txt
await_output_pixel "centred: the picture in the middle" HEADLESS-1 640 360 "$(rgb magenta)"
await_output_pixel "centred: black around it" HEADLESS-1 10 10 "0,0,0"

# A span: each output its part, composed at its pixels. The outputs are the compositor's, asked
# over Wayland (Xwayland's RandR names would be its own). Left half red, right half blue over the
# 2304 x 768 box around both.
convert -size 1152x768 xc:red -size 1152x768 xc:blue +append "BMP3:$tmp/halves.bmp"
chmod a+r "$tmp/halves.bmp"
expect_eq "the compositor's outputs" "HEADLESS-1 0 0 1280 720 1280 720
HEADLESS-2 1280 0 1024 768 1024 768" "$("$PROBE" desktop-monitors)"
DISPLAY=$SWAY_X_DISPLAY "$PROBE" desktop-layout span "$tmp/halves.bmp" 2>err.txt
expect_eq "span: quiet" "" "$(cat err.txt)"
await_output_pixel "span: the first output's left" HEADLESS-1 100 360 "255,0,0"
await_output_pixel "span: the first output's right" HEADLESS-1 1200 360 "0,0,255"
await_output_pixel "span: the second output" HEADLESS-2 512 384 "0,0,255"

# --- Twenty runs leave exactly one, and none of anyone else's is touched ------------------------
record=$(find "$XDG_CACHE_HOME" -name 'swaybg*.pid' | head -n 1)
expect_eq "the start is recorded" 1 "$(find "$XDG_CACHE_HOME" -name 'swaybg*.pid' | wc -l)"
# start_time PID: field 22 of its stat, after the name in parentheses.
start_time() { sed 's/.*) //' "/proc/$1/stat" | cut -d' ' -f20; }
sleep 1000 &
sleeper=$!
e2e_on_exit "kill $sleeper 2>/dev/null"
for run in $(seq 20); do
  # A record the program cannot trust: it names another program's process (a reused id, with
  # the start time it really has), or another's swaybg with a start time that is not its own.
  # The swaybg it started before is then ended here, as a crash would have left it.
  if [ "$run" == 8 ] || [ "$run" == 14 ]; then
    kill $(ours)
    wait_for "the last swaybg to end" equals 0 count_ours || true
    if [ "$run" == 8 ]; then
      printf '%s %s\n' "$sleeper" "$(start_time "$sleeper")" >"$record"
    else
      printf '%s 1\n' "$foreign" >"$record"
    fi
  fi
  colour=yellow
  [ $((run % 2)) == 0 ] && colour=magenta
  "$PROBE" wallpaper "$tmp/$colour.bmp" 2>err.txt
  expect_eq "run $run: quiet" "" "$(cat err.txt)"
done
await_output_pixel "twenty runs: the last one's picture" HEADLESS-1 640 360 "$(rgb magenta)"
wait_for "exactly one swaybg of the program's" equals 1 count_ours || true
expect_eq "twenty runs: exactly one swaybg of the program's" 1 "$(count_ours)"
for pid in $foreign $foreign_user_pid $sleeper; do
  expect_eq "another's process $pid still runs" 0 "$(kill -0 "$pid" 2>/dev/null; echo $?)"
done

# --- Failures -----------------------------------------------------------------------------------
"$PROBE" wallpaper "$tmp/missing.bmp" 2>err.txt
expect_eq "a missing picture" \
  "$(refusal "$tmp/missing.bmp" "swaybg: cannot read $tmp/missing.bmp: No such file or directory")" \
  "$(cat err.txt)"
WAYLAND_DISPLAY=$tmp/none "$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "no compositor" \
  "$(refusal "$tmp/yellow.bmp" "swaybg: cannot connect to $tmp/none: No such file or directory")" \
  "$(cat err.txt)"
PATH=/nonexistent "$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "no swaybg installed" \
  "$(refusal "$tmp/yellow.bmp" "swaybg: swaybg is not found in PATH")" "$(cat err.txt)"
await_output_pixel "failures leave the picture" HEADLESS-1 640 360 "$(rgb magenta)"

e2e_finish
