# shellcheck shell=bash
# A headless sway of a test's own with two outputs side by side, and Xwayland inside it: source
# it after common.sh. sway refuses to run as root, so it runs as nobody; the tests talk to it as
# root (SWAYSOCK) and look at its outputs as nobody, through grim. Every wait is for what the test
# can see, up to E2E_WAIT seconds.
#   sway_session_start DIR [SECOND_OUTPUT]
#       starts sway in DIR (made readable to nobody): HEADLESS-1 1280x720 at 0,0 and HEADLESS-2
#       by SECOND_OUTPUT ("resolution 1024x768 position 1280,0" unless given), `xwayland enable`
#       (`disable` with SWAY_XWAYLAND=disable: a Wayland-only session, SWAY_X_DISPLAY empty).
#       Exports SWAYSOCK, XDG_CURRENT_DESKTOP=sway and WAYLAND_DISPLAY for the probe and the
#       program, and sets SWAY_RUNTIME (sway's XDG_RUNTIME_DIR) and SWAY_X_DISPLAY (Xwayland's).
#       Ends the script (give_up) when sway does not come up.
#       SWAY_EXTRA_CONFIG, when set, is added at the end of the configuration.
#   sway_capture OUTPUT FILE      what OUTPUT shows, as a PNG, taken by grim as nobody
#   sway_output_pixel OUTPUT X Y  "R,G,B" (0..255) at X,Y of what OUTPUT shows now
#   await_output_pixel WHAT OUTPUT X Y RGB
#                                 waits until OUTPUT shows RGB at X,Y and checks it
#   sway_x11 COMMAND...           COMMAND as an X11 client of the Xwayland inside sway
#   sway_user COMMAND...          COMMAND as the session's own user (nobody): sway's sockets, its
#                                 XDG_RUNTIME_DIR, the home SWAY_DIR, and XDG_CACHE_HOME when set,
#                                 as a program of the session has them
SWAY_UID=65534

# The first line of FILE, "" without one.
_first_line() { head -n 1 "$1" 2>/dev/null || true; }

sway_session_start() {
  local dir=$1 second=${2:-resolution 1024x768 position 1280,0} _
  SWAY_DIR=$dir
  SWAY_RUNTIME=$dir/runtime
  mkdir -p "$SWAY_RUNTIME" "$dir/shots"
  chmod 700 "$SWAY_RUNTIME"
  chown "$SWAY_UID:$SWAY_UID" "$SWAY_RUNTIME" "$dir/shots"
  # nobody must reach the folder through every one above it.
  local up=$dir
  while [ "$up" != / ] && [ "$up" != "${TMPDIR:-/tmp}" ]; do
    chmod a+x "$up"
    up=$(dirname "$up")
  done
  # The environment sway gives its children (DISPLAY once Xwayland listens) tells the tests
  # where its sockets are.
  cat >"$dir/sway.config" <<CONFIG
output HEADLESS-1 resolution 1280x720 position 0,0
output HEADLESS-2 $second
xwayland ${SWAY_XWAYLAND:-enable}
exec env >$dir/shots/environment
${SWAY_EXTRA_CONFIG:-}
CONFIG
  chmod 644 "$dir/sway.config"
  env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WLR_BACKENDS=headless \
    WLR_HEADLESS_OUTPUTS=2 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    setpriv --reuid=$SWAY_UID --regid=$SWAY_UID --clear-groups sway -c "$dir/sway.config" \
    >"$dir/sway.log" 2>&1 &
  SWAY_PID=$!
  e2e_on_exit "kill $SWAY_PID 2>/dev/null; wait $SWAY_PID 2>/dev/null"
  wait_for "sway to run its configuration" _sway_environment_written ||
    give_up "sway did not start: $(tail -n 5 "$dir/sway.log")"
  SWAYSOCK=$(grep -m1 '^SWAYSOCK=' "$dir/shots/environment" | cut -d= -f2-)
  WAYLAND_DISPLAY=$(grep -m1 '^WAYLAND_DISPLAY=' "$dir/shots/environment" | cut -d= -f2-)
  SWAY_X_DISPLAY=$(grep -m1 '^DISPLAY=' "$dir/shots/environment" | cut -d= -f2- || true)
  export SWAYSOCK WAYLAND_DISPLAY XDG_CURRENT_DESKTOP=sway
  unset DISPLAY XDG_SESSION_TYPE XDG_SESSION_DESKTOP DESKTOP_SESSION
  wait_for "both outputs to be shown" _sway_outputs_active ||
    give_up "sway has not two outputs: $(swaymsg -s "$SWAYSOCK" -t get_outputs -r 2>&1 | head -c 2000)"
  # Xwayland starts with the first X11 client and admits only its own user, so nobody lets root's
  # clients (the probe, Wine) in as well; no authority file is involved.
  [ "${SWAY_XWAYLAND:-enable}" == enable ] || return 0
  wait_for "Xwayland to admit root" _sway_x11_admits_root ||
    give_up "Xwayland on $SWAY_X_DISPLAY does not admit root: $(tail -n 5 "$dir/sway.log")"
}

sway_user() {
  setpriv --reuid=$SWAY_UID --regid=$SWAY_UID --clear-groups env -i PATH="$PATH" \
    HOME="$SWAY_DIR" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_DISPLAY" \
    DISPLAY="$SWAY_X_DISPLAY" SWAYSOCK="${SWAYSOCK:-}" XDG_CURRENT_DESKTOP=sway \
    ${XDG_CACHE_HOME:+XDG_CACHE_HOME="$XDG_CACHE_HOME"} "$@"
}
_sway_x11_admits_root() {
  sway_user xhost +si:localuser:root >/dev/null 2>&1 &&
    DISPLAY=$SWAY_X_DISPLAY xrandr --listmonitors >/dev/null 2>&1
}

_sway_environment_written() { grep -q '^WAYLAND_DISPLAY=' "$SWAY_DIR/shots/environment" 2>/dev/null; }
_sway_outputs_active() {
  [ "$(swaymsg -s "$SWAYSOCK" -t get_outputs -r 2>/dev/null | grep -c '"active": true')" -eq 2 ]
}

sway_capture() {
  local shot=$SWAY_DIR/shots/capture.png
  rm -f "$shot"
  sway_user grim -o "$1" "$shot" && cp "$shot" "$2"
}

sway_output_pixel() {
  local shot=$SWAY_DIR/pixel.png
  sway_capture "$1" "$shot" || return 1
  convert "$shot" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

await_output_pixel() {
  local what=$1 output=$2 x=$3 y=$4 rgb=$5
  wait_for "$what: $rgb at $x,$y of $output" equals "$rgb" sway_output_pixel "$output" "$x" "$y" ||
    true
  expect_eq "$what" "$rgb" "$(sway_output_pixel "$output" "$x" "$y")"
}

sway_x11() { DISPLAY=$SWAY_X_DISPLAY "$@"; }
