#!/usr/bin/env bash
# A Wayland-only session: a headless sway without Xwayland, no DISPLAY at all. The set-file mode
# sets the wallpaper over sway's socket without Qt's windows; the main window, and the error window
# after a failed rotation, open natively through Qt's Wayland plugin (sway shows them as xdg_shell
# views) and close as the compositor asks. The program runs as the session's user.
source "$(dirname "$0")/lib.sh"
source "$E2E_LIB/../../shell/linux/sway_session.sh"
tmp=$(e2e_tempdir)
unset DISPLAY

app=$tmp/app
install_program "$app"
mkdir -p "$tmp/pictures" "$tmp/empty" "$tmp/home" "$tmp/ld"
convert -size 320x240 xc:red "$tmp/pictures/red.png"
chown -R 65534:65534 "$app" "$tmp/pictures" "$tmp/empty" "$tmp/home" "$tmp/ld"

SWAY_XWAYLAND=disable sway_session_start "$tmp/sway"
expect_eq "no Xwayland in the session" "" "$SWAY_X_DISPLAY"
# shellcheck disable=SC2034  # read by common.sh
PROGRAM_RUNNER=(setpriv --reuid="$SWAY_UID" --regid="$SWAY_UID" --clear-groups env -i
  PATH="$PATH" HOME="$tmp/home" XDG_RUNTIME_DIR="$SWAY_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_DISPLAY"
  SWAYSOCK="$SWAYSOCK" XDG_CURRENT_DESKTOP=sway)

# window_shell TITLE: how sway shows the visible window TITLE: xdg_shell (a native Wayland
# window) or xwayland; "" while there is none.
window_shell() {
  swaymsg -s "$SWAYSOCK" -t get_tree -r | python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1] and node.get("visible"):
        print(node.get("shell", ""))
        sys.exit()
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))' "$1"
}
has_window_shown() { [ -n "$(window_shell "$1")" ]; }

# settings_of_user DIR: settings with DIR as the wallpaper directory, for the session's user.
settings_of_user() {
  write_settings "$app/dorvane.ini" "$1" "" 0
  chown "$SWAY_UID:$SWAY_UID" "$app/dorvane.ini"
}

# shows_natively WHAT TITLE: waits for the window TITLE, checks that it is native, and asks sway to
# close it as a close box would; the program then ends by itself with 0.
shows_natively() {
  wait_for "the window \"$2\"" has_window_shown "$2" || true
  expect_eq "$1: a native Wayland window" xdg_shell "$(window_shell "$2")"
  swaymsg -s "$SWAYSOCK" "[title=\"^$2\$\"] kill" >/dev/null 2>&1 || true
  wait_program
  expect_eq "$1: exit code once closed" 0 "$PROGRAM_RC"
}

# The set-file mode: sway shows the picture, and no window toolkit was loaded for it.
rc=$(
  PROGRAM_RUNNER+=(LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/ld/ld")
  run_program "$app" "$tmp/pictures/red.png"
)
expect_eq "set-file mode: exit code" 0 "$rc"
expect_eq "set-file mode: quiet" "" "$(program_stderr)"
await_output_pixel "set-file mode: the picture shown" HEADLESS-1 640 360 255,0,0
expect_eq "set-file mode: Qt's windows not loaded" "" \
  "$(cat "$tmp"/ld/ld.* | grep -oE 'file=[^ ]*(libQt6Widgets|qt-windows)[^ ]*' | sort -u || true)"

settings_of_user "$tmp/pictures/"
start_program "$app"
shows_natively "main window" Dorvane
expect_eq "main window: quiet" "" "$(program_stderr)"

settings_of_user "$tmp/empty/"
start_program "$app" AUTO
shows_natively "error window after a failed rotation" "Dorvane error"

e2e_finish
