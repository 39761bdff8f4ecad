#!/usr/bin/env bash
# Runs where no window can open: DISPLAY or WAYLAND_DISPLAY naming a display that does not answer
# (a session that ended, as for the timed rotation after log-out), and runs that nobody watches
# (DORVANE_UNATTENDED, set by the rotation's service unit) under a display that does. The wallpaper
# is still set where the desktop's mechanism needs no window (GSettings); a failure is reported on
# standard error with exit code 1, the main window says why it cannot open and ends with 1, and
# nothing aborts or waits for a click.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
ulimit -c 0
live_display=$DISPLAY
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

# A display number that no server holds: neither its socket nor its lock file exists.
stale=
for number in $(seq 60 89); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    stale=:$number
    break
  fi
done
[ -n "$stale" ] || give_up "no free display number"

app=$tmp/app
install_program "$app"
pictures=$tmp/pictures
make_bitmap "$pictures/a.bmp" red
make_bitmap "$pictures/b.bmp" blue
empty=$tmp/empty
mkdir -p "$empty"
missing=$tmp/missing.bmp
no_wallpapers="Can't find Wallpapers directory OR no wallpapers in the directory"

# The timed rotation's service: its environment as the unit sets it, beside what the service
# manager gives every unit; a start timeout stops a run that hangs.
unit=$E2E_LIB/../../../packaging/dorvane-rotate.service.in
unit_environment=$(sed -n 's/^Environment=//p' "$unit" | tr '\n' ' ')
if grep -Eq '^TimeoutStartSec=[1-9]' "$unit"; then pass "unit: a start timeout"; else
  fail "unit: no start timeout"; fi

# Where no window can open, and why, as the program names it.
environments=(
  "DISPLAY=$stale"
  "DISPLAY=$stale QT_QPA_PLATFORM=xcb"
  "WAYLAND_DISPLAY=dorvane-none"
  "DISPLAY=$live_display INVOCATION_ID=0123456789abcdef0123456789abcdef $unit_environment"
)
reasons=(
  "no display answers at DISPLAY=$stale"
  "no display of QT_QPA_PLATFORM=xcb answers"
  "no display answers at WAYLAND_DISPLAY=dorvane-none"
  "DORVANE_UNATTENDED is set: nobody watches this run"
)

# run ENVIRONMENT ARGUMENT...: the program run in ENVIRONMENT (assignments between blanks) instead
# of the test's display; prints its exit code.
run() {
  local assignments
  read -ra assignments <<<"$1"
  shift
  # shellcheck disable=SC2034  # read by run_program
  PROGRAM_RUNNER=(env -u DISPLAY -u WAYLAND_DISPLAY "${assignments[@]}")
  run_program "$app" "$@"
}

for i in "${!environments[@]}"; do
  where=${environments[$i]}
  report="Dorvane error"$'\n'"%s"$'\n'"Run Dorvane and correct problem"

  write_settings "$app/dorvane.ini" "$empty/" "" 0
  expect_eq "[$where] failing rotation: exit code" 1 "$(run "$where" AUTO)"
  # shellcheck disable=SC2059
  expect_eq "[$where] failing rotation: report" "$(printf "$report" "$no_wallpapers")" \
    "$(program_stderr)"

  write_settings "$app/dorvane.ini" "$pictures/" "$pictures/a.bmp" 0
  expect_eq "[$where] rotation: exit code" 0 "$(run "$where" AUTO)"
  expect_eq "[$where] rotation: quiet" "" "$(program_stderr)"
  expect_eq "[$where] rotation: wallpaper set" "'file://$pictures/b.bmp'" \
    "$(gsettings_get "$tmp/config" picture-uri)"
  ini_text rotated "$pictures/" "$pictures/b.bmp" 0
  expect_file "[$where] rotation: recorded" "$app/dorvane.ini" "$rotated"

  expect_eq "[$where] missing file: exit code" 1 "$(run "$where" "$missing")"
  # shellcheck disable=SC2059
  expect_eq "[$where] missing file: report" "$(printf "$report" "Can't find : $missing")" \
    "$(program_stderr)"

  expect_eq "[$where] main window: exit code" 1 "$(run "$where")"
  expect_eq "[$where] main window: why not" \
    "dorvane: the main window cannot open: ${reasons[$i]}" "$(program_stderr)"
  expect_file "[$where] main window: settings untouched" "$app/dorvane.ini" "$rotated"
done

# Nothing of a run that nobody watches was shown on the live display.
if [ -z "$(DISPLAY=$live_display window_id "Dorvane error")$(DISPLAY=$live_display window_id Dorvane)" ]; then
  pass "no window shown on $live_display"
else
  fail "a window was shown on $live_display"
fi

e2e_finish
