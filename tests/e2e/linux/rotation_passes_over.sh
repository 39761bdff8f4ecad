#!/usr/bin/env bash
# AUTO on a bare X server, run as an unprivileged user (root reads every file): a folder named like
# a picture is no candidate, and a picture that cannot be read is passed over for the next one,
# with a line on standard error; the rotation goes on past both at every run.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
nobody=65534

app=$tmp/app
install_program "$app"
pictures="$tmp/Wall Papers"
make_bitmap "$pictures/a.bmp" red
mkdir -p "$pictures/b.bmp/inside.bmp"
make_bitmap "$pictures/c.bmp" lime
make_bitmap "$pictures/d.bmp" blue
chmod 000 "$pictures/c.bmp"
chmod 755 "$E2E_ROOT" "$tmp"
chown -R "$nobody:$nobody" "$app"

# run_auto: the program's AUTO as the unprivileged user; prints its exit code.
run_auto() {
  local rc=0
  setpriv --reuid=$nobody --regid=$nobody --clear-groups \
    env HOME="$app" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" timeout "$E2E_WAIT" "$app/dorvane" AUTO \
    >/dev/null 2>"$E2E_ROOT/stderr" || rc=$?
  echo "$rc"
}
settings() { tr -d '\r' <"$app/dorvane.ini"; }
chown "$nobody:$nobody" "$XDG_RUNTIME_DIR"
if ! setpriv --reuid=$nobody --regid=$nobody --clear-groups xdpyinfo >/dev/null 2>&1; then
  give_up "the X server takes no client of another user"
fi

printf '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=0\r\n' "$pictures/" "$pictures/a.bmp" \
  >"$app/dorvane.ini"
chown "$nobody:$nobody" "$app/dorvane.ini"

# From a: the folder b is no candidate, c cannot be read, d is set.
expect_eq "run 1: exit code" 0 "$(run_auto)"
expect_eq "run 1: d fills the root window" "srgb(0,0,255)" "$(root_pixel 512 384)"
expect_line "run 1: WCur" "$(settings)" "WCur=$pictures/d.bmp"
expect_eq "run 1: c passed over, the folder never tried" \
  "dorvane: passed over: Can't find : $pictures/c.bmp" "$(program_stderr)"

# From d: wraps to a; nothing passed over.
expect_eq "run 2: exit code" 0 "$(run_auto)"
expect_eq "run 2: a fills the root window" "srgb(255,0,0)" "$(root_pixel 512 384)"
expect_line "run 2: WCur" "$(settings)" "WCur=$pictures/a.bmp"
expect_eq "run 2: nothing on standard error" "" "$(program_stderr)"

# Readable again, c takes its turn.
chmod 644 "$pictures/c.bmp"
expect_eq "run 3: exit code" 0 "$(run_auto)"
expect_eq "run 3: c fills the root window" "srgb(0,255,0)" "$(root_pixel 512 384)"
expect_line "run 3: WCur" "$(settings)" "WCur=$pictures/c.bmp"

e2e_finish
