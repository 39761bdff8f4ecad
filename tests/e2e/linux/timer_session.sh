#!/usr/bin/env bash
# The timed rotation wherever a session runs. A run started as the user's service manager starts
# it, with nothing of the session's environment (HOME, USER, PATH, XDG_RUNTIME_DIR,
# DBUS_SESSION_BUS_ADDRESS, LANG and the unit's own variable), finds a headless sway of the user
# through its socket in the runtime folder and sets its wallpaper; without a session it fails with
# exit code 1 and the reason on standard error. The units pass `systemd-analyze verify`, also with
# the drop-in that the main window's "Change every" writes, whose text and systemctl calls are
# checked (systemctl is a stand-in here: there is no user service manager to call).
source "$(dirname "$0")/lib.sh"
source "$E2E_LIB/../../shell/linux/sway_session.sh"
tmp=$(e2e_tempdir)
chmod 755 "$E2E_ROOT" "$tmp"
live_display=$DISPLAY

app=$tmp/app
install_program "$app"
pictures=$tmp/pictures
make_bitmap "$pictures/a.bmp" red
make_bitmap "$pictures/b.bmp" blue
chmod -R a+rX "$tmp"
write_settings "$app/dorvane.ini" "$pictures/" "$pictures/a.bmp" 0
chown -R "$SWAY_UID:$SWAY_UID" "$app"

sway_session_start "$tmp/sway"

# service_run RUNTIME ARG...: the program as the user's service manager starts it for the user,
# with the unit's environment; prints its exit code, its standard error in $tmp/service.err.
service_run() {
  local runtime=$1 rc=0
  shift
  timeout "$E2E_WAIT" setpriv --reuid="$SWAY_UID" --regid="$SWAY_UID" --clear-groups \
    env -i HOME="$SWAY_DIR" USER=nobody PATH="$PATH" XDG_RUNTIME_DIR="$runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" LANG=C.UTF-8 DORVANE_UNATTENDED=1 \
    "$app/dorvane" "$@" >/dev/null 2>"$tmp/service.err" || rc=$?
  echo "$rc"
}

expect_eq "service run: exit code" 0 "$(service_run "$SWAY_RUNTIME" AUTO)"
expect_eq "service run: quiet" "" "$(cat "$tmp/service.err")"
await_output_pixel "service run: the session shows the next picture" HEADLESS-1 640 360 0,0,255
expect_eq "service run: recorded" "$pictures/b.bmp" "$(ini_value "$app/dorvane.ini" WCur)"

# No session to find: a loud failure, and the record as it was.
empty_runtime=$tmp/empty-runtime
mkdir -m 700 "$empty_runtime"
chown "$SWAY_UID:$SWAY_UID" "$empty_runtime"
expect_eq "no session: exit code" 1 "$(service_run "$empty_runtime" AUTO)"
expect_match "no session: why" "$(cat "$tmp/service.err")" \
  "Unable to set the wallpaper $pictures/a.bmp: no desktop was found to show it.*"
expect_eq "no session: record kept" "$pictures/b.bmp" "$(ini_value "$app/dorvane.ini" WCur)"

# The interval chosen in the main window (on the test's X server), with systemctl recorded.
export DISPLAY=$live_display XDG_CONFIG_HOME=$tmp/config
unset SWAYSOCK WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
bin=$tmp/bin
mkdir -p "$bin"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$tmp/systemctl.log" >"$bin/systemctl"
chmod +x "$bin/systemctl"
export PATH="$bin:$PATH"
chown -R root:root "$app"
dropin=$XDG_CONFIG_HOME/systemd/user/dorvane-rotate.timer.d/interval.conf

start_program "$app"
id=$(wait_shown "Dorvane") || give_up "no main window"
read -r X Y < <(window_origin "$id")
read -r image_left image_top _ _ < <(control_box WpI)
kx=$((X + image_left + 40)) ky=$((Y + image_top + 6))
# From the top: seven placements, two monitor items, Previous, Next, Hide this picture, Shuffle,
# then never, 15 minutes, hour, day.
choose_in_menu "Change every: 15 minutes" "$kx" "$ky" 15 xdotool key shift+F10
await_file "the drop-in" "$dropin" \
  $'# Written by Dorvane\'s main window ("Change every"); the next choice replaces it.\n[Timer]\nOnCalendar=\nOnCalendar=*:0/15\n'
await_eq "systemctl: the session handed on, reloaded, enabled, restarted" \
  "--user import-environment DISPLAY|--user daemon-reload|--user enable dorvane-rotate.timer|--user restart dorvane-rotate.timer" \
  eval "tr '\n' '|' <'$tmp/systemctl.log' | sed 's/|\$//'"

# systemd reads the units with the drop-in as one timer.
units=$tmp/units
mkdir -p "$units"
sed "s|@DORVANE_PROGRAM@|\"$app/dorvane\"|" "$E2E_LIB/../../../packaging/dorvane-rotate.service.in" \
  >"$units/dorvane-rotate.service"
cp "$E2E_LIB/../../../packaging/dorvane-rotate.timer" "$units/"
cp -r "$(dirname "$dropin")" "$units/"
# (The manual page is not installed here: its check is left out.)
if SYSTEMD_UNIT_PATH="$units:" systemd-analyze verify --man=no "$units/dorvane-rotate.service" \
  "$units/dorvane-rotate.timer" >"$tmp/verify.txt" 2>&1 && ! grep -v '^$' "$tmp/verify.txt" | grep -q .; then
  pass "systemd-analyze verify: units and drop-in"
else
  fail "systemd-analyze verify: $(cat "$tmp/verify.txt")"
fi
if systemd-analyze calendar "$(sed -n 's/^OnCalendar=\(.\)/\1/p' "$dropin")" >/dev/null 2>&1; then
  pass "the drop-in's calendar is one systemd reads"
else
  fail "the drop-in's calendar: $(sed -n 's/^OnCalendar=//p' "$dropin")"
fi

: >"$tmp/systemctl.log"
choose_in_menu "Change every: never" "$kx" "$ky" 14 xdotool key shift+F10
await_eq "never: the timer disabled" "--user disable --now dorvane-rotate.timer" \
  cat "$tmp/systemctl.log"
expect_no_file "never: the drop-in removed" "$dropin"
stop_program
expect_eq "main window: nothing on standard error" "" "$(program_stderr)"

e2e_finish
