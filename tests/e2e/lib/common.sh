# shellcheck shell=bash
# Helpers shared by the end-to-end test scripts of both systems; source it through the system's
# lib.sh, which sets what differs (PROGRAM_FILE, the built program; PROGRAM_NAME, its name in a
# program folder; PROGRAM_RUNNER, the command that runs it, as an array) and adds the system's own
# helpers. The test's CMake entry sets DISPLAY and E2E_LIB, and for the Windows tests WINEPREFIX
# and DORVANE_EXE; DORVANE_BIN for the Linux ones.
set -euo pipefail
# A command that fails where nothing expects it ends the script: say which, so that the end is
# never silent.
trap 'echo "stopped: \"$BASH_COMMAND\" failed at line $LINENO of ${BASH_SOURCE[0]##*/}" >&2' ERR

E2E_FAILED=0
E2E_PASSED=0

# Every folder e2e_tempdir makes lies below one folder per script, removed when the script ends,
# after the commands given to e2e_on_exit (last first). The trap lives in the script's own shell,
# so that `dir=$(e2e_tempdir)` works: a trap set in the command substitution would fire at once.
E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/dorvane-e2e.XXXXXX")
E2E_CLEANUP=()
e2e_on_exit() { E2E_CLEANUP=("$*" "${E2E_CLEANUP[@]}"); }
# The programs start_program started: a script that ends early leaves none of them behind, to show
# its windows to the next test or to hold the next one's Wine server.
E2E_PROGRAMS=()
# _running_job PID: whether PID is a background process of this shell that still runs (a number
# that no longer names one may name someone else's process by now).
_running_job() { [[ " $(jobs -pr | tr '\n' ' ') " == *" $1 "* ]]; }
_e2e_cleanup() {
  local command pid
  for pid in "${E2E_PROGRAMS[@]}"; do
    if _running_job "$pid"; then kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; fi
  done
  for command in "${E2E_CLEANUP[@]}"; do eval "$command" || true; done
  rm -rf "$E2E_ROOT"
}
trap _e2e_cleanup EXIT

# A fresh folder for one test.
e2e_tempdir() { mktemp -d "$E2E_ROOT/t.XXXXXX"; }

pass() { E2E_PASSED=$((E2E_PASSED + 1)); echo "ok: $*"; }
fail() { E2E_FAILED=$((E2E_FAILED + 1)); echo "FAILED: $*" >&2; }

# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  if [ "$2" == "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}

# Ends the script with the summary line and the right exit code.
e2e_finish() {
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [ "$E2E_FAILED" -eq 0 ]
}

# give_up WHAT: a step the rest of the script needs failed; ends it at once, failed.
give_up() {
  fail "$1"
  program_report
  e2e_finish
  exit 1
}

# expect_file WHAT FILE BYTES: FILE holds exactly BYTES.
expect_file() {
  if holds "$2" "$3"; then
    pass "$1"
  else
    fail "$1: expected $(printf '%s' "$3" | od -An -c | tr -s ' '), got $(od -An -c "$2" 2>&1 | tr -s ' ')"
  fi
}

# --- Waiting ------------------------------------------------------------------------------------
# Every wait is for something a test can see (a window, a file's content, a process's end) and
# lasts up to E2E_WAIT seconds: far more than anything here takes on an idle machine, since a
# loaded one (a parallel build, Wine starting its server and desktop anew) turns seconds into
# a minute, and a wait that ends early costs nothing. A wait that runs out says on standard error
# what it waited for; the caller counts the failure.
E2E_WAIT=${E2E_WAIT:-120}

# _poll SECONDS COMMAND...: whether COMMAND succeeds within SECONDS, tried every tenth of a second.
_poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# timed_out SECONDS WHAT: the report of a wait that ran out.
# program_report: whether the program start_program started still runs, and what it wrote on
# standard error: what a failed wait needs to be understood.
program_report() {
  [ -n "${PROGRAM_PID:-}" ] || return 0
  if kill -0 "$PROGRAM_PID" 2>/dev/null; then
    echo "the program still runs" >&2
  else
    echo "the program has ended" >&2
  fi
  if [ -s "$E2E_ROOT/stderr" ]; then
    echo "its standard error:" >&2
    head -c 4000 "$E2E_ROOT/stderr" >&2
  fi
}
timed_out() { echo "timed out: waited $1 s for $2" >&2; }
# wait_for WHAT COMMAND...: waits up to E2E_WAIT seconds until COMMAND succeeds.
wait_for() {
  local what=$1
  shift
  _poll "$E2E_WAIT" "$@" && return 0
  timed_out "$E2E_WAIT" "$what"
  return 1
}

# holds FILE BYTES: whether FILE holds exactly BYTES.
holds() { [ -f "$1" ] && cmp -s "$1" <(printf '%s' "$2"); }
# await_file WHAT FILE BYTES: waits until FILE holds exactly BYTES, then checks it (expect_file),
# for a file that the program writes in reaction to the test.
await_file() {
  wait_for "$2 to hold what \"$1\" expects" holds "$2" "$3" || true
  expect_file "$@"
}
# equals EXPECTED COMMAND...: whether COMMAND prints EXPECTED.
equals() {
  local expected=$1
  shift
  [ "$("$@")" == "$expected" ]
}
# await_eq WHAT EXPECTED COMMAND...: waits until COMMAND prints EXPECTED, then checks it
# (expect_eq), for a state that follows what the test did.
await_eq() {
  local what=$1 expected=$2
  shift 2
  wait_for "$what: [$expected] from $*" equals "$expected" "$@" || true
  expect_eq "$what" "$expected" "$("$@")"
}

# expect_no_file WHAT FILE
expect_no_file() {
  if [ -e "$2" ]; then fail "$1: $2 exists"; else pass "$1"; fi
}

# ini_text VAR WDIR WCUR WCHM: sets VAR to the settings file the program writes from scratch (a
# variable, since a command substitution would drop the last line break).
ini_text() { printf -v "$1" '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=%s\r\n' "$2" "$3" "$4"; }
# ini_value FILE KEY: the value the settings file FILE gives KEY (its last line for it), or nothing.
ini_value() {
  [ -f "$1" ] || return 0
  KEY="$2=" awk '{ sub(/\r$/, "") }
                 index($0, ENVIRON["KEY"]) == 1 { value = substr($0, length(ENVIRON["KEY"]) + 1) }
                 END { printf "%s", value }' "$1"
}
# write_settings FILE WDIR WCUR WCHM: FILE holds just those settings.
write_settings() {
  local text
  ini_text text "$2" "$3" "$4"
  printf '%s' "$text" >"$1"
}

# expect_line WHAT LISTING LINE: LISTING holds LINE as one of its lines.
expect_line() {
  if grep -qxF -- "$3" <<<"$2"; then pass "$1"; else fail "$1: no line [$3] in"$'\n'"$2"; fi
}
# expect_match WHAT LISTING REGEX: LISTING holds a line that the extended REGEX matches whole.
expect_match() {
  if grep -qxE -- "$3" <<<"$2"; then pass "$1"; else fail "$1: no line [$3] in"$'\n'"$2"; fi
}

# make_bitmap FILE COLOUR [WIDTHxHEIGHT]: a bitmap of one colour, 64 x 48 unless given.
make_bitmap() {
  mkdir -p "$(dirname "$1")"
  convert -size "${3:-64x48}" "xc:$2" "BMP3:$1"
}
# make_bitmaps DIR NAME...: small navy bitmaps of the given names in DIR.
make_bitmaps() {
  local dir=$1 name
  shift
  for name in "$@"; do make_bitmap "$dir/$name" navy 4x4; done
}
# make_gradient FILE: a 640 x 480 bitmap whose every row has a colour of its own.
make_gradient() {
  mkdir -p "$(dirname "$1")"
  convert -size 640x480 gradient:'#9fd3f0'-'#2e7d4f' "BMP3:$1"
}

# record_commands LOG NAME...: stand-ins for the commands NAME, first on PATH from now on, that
# append their first argument to LOG as a line.
record_commands() {
  local log=$1 bin name
  shift
  bin=$(e2e_tempdir)
  for name in "$@"; do
    # shellcheck disable=SC2016  # $1 belongs to the stand-in
    printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$log" >"$bin/$name"
    chmod +x "$bin/$name"
  done
  export PATH="$bin:$PATH"
}

# read_only_mount PATH: PATH mounted over itself read-only until the script ends (root writes
# through permission bits, not through a read-only mount); fails, counted, when it cannot.
read_only_mount() {
  if ! mount --bind -o ro "$1" "$1"; then
    fail "cannot mount $1 read-only (the test needs root)"
    return 1
  fi
  e2e_on_exit "umount '$1' 2>/dev/null || umount -l '$1'"
}

# --- Running the program ----------------------------------------------------------------------

# install_program DIR: a copy of the program in DIR, which becomes its AppDir, with the modules the
# Linux program loads beside it (dorvane-modules) where the build has them.
install_program() {
  local modules
  modules=$(dirname "$PROGRAM_FILE")/dorvane-modules
  mkdir -p "$1"
  cp "$PROGRAM_FILE" "$1/$PROGRAM_NAME"
  [ ! -d "$modules" ] || cp -R "$modules" "$1/"
}

# program_folder DIR: the names in the program folder DIR, as `echo *` gives them, less the modules
# install_program put there.
program_folder() { (cd "$1" && GLOBIGNORE=dorvane-modules && echo *); }

# PROGRAM_LIMIT: the seconds that a program start_program started may last at most (a window that
# nobody closes); far beyond any one wait, since the test drives it through many.
PROGRAM_LIMIT=${PROGRAM_LIMIT:-$((E2E_WAIT * 3))}

# run_program DIR ARG...: runs the program in DIR to its end and prints its exit code; its standard
# error goes to program_stderr. A run that lasts E2E_WAIT seconds (a window that nobody closes) is
# ended with code 124.
run_program() {
  local dir=$1 rc=0
  shift
  timeout "$E2E_WAIT" "${PROGRAM_RUNNER[@]}" "$dir/$PROGRAM_NAME" "$@" >/dev/null \
    2>"$E2E_ROOT/stderr" || rc=$?
  [ "$rc" -ne 124 ] || timed_out "$E2E_WAIT" "the program to end by itself"
  echo "$rc"
}
# program_stderr: what the last program run or started wrote to standard error.
program_stderr() { cat "$E2E_ROOT/stderr"; }

# start_program DIR ARG...: starts the program in DIR in the background; PROGRAM_PID is its
# process. It is ended after PROGRAM_LIMIT seconds, or when the script ends before it.
start_program() {
  local dir=$1
  shift
  timeout "$PROGRAM_LIMIT" "${PROGRAM_RUNNER[@]}" "$dir/$PROGRAM_NAME" "$@" >/dev/null \
    2>"$E2E_ROOT/stderr" &
  PROGRAM_PID=$!
  E2E_PROGRAMS+=("$PROGRAM_PID")
}
# program_running: whether the program start_program started still runs.
program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }
program_ended() { ! program_running; }
# wait_program: waits for the program start_program started; PROGRAM_RC is its exit code. (Not in
# a command substitution: only the shell that started the program can wait for it.)
# shellcheck disable=SC2034  # read by the scripts
wait_program() {
  [ "${PROGRAM_RC_OF:-}" != "$PROGRAM_PID" ] || return 0
  PROGRAM_RC=0
  wait "$PROGRAM_PID" || PROGRAM_RC=$?
  PROGRAM_RC_OF=$PROGRAM_PID
  [ "$PROGRAM_RC" -ne 124 ] || timed_out "$PROGRAM_LIMIT" "the program to end"
}
# stop_program: ends the program start_program started, whatever it is doing, and waits for it
# (wait_program); one that has ended by itself keeps its exit code.
stop_program() {
  if _running_job "$PROGRAM_PID"; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
  wait_program
}

# --- Windows on the X server --------------------------------------------------------------------

# own_x_server DISPLAY WIDTHxHEIGHT: an X server of the test's own on DISPLAY, which becomes
# DISPLAY; it stops when the script ends.
own_x_server() {
  local number=${1#:} owner server
  # Another run's server on the display must keep it (see xvfb.sh).
  owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X${number}-lock" || true)
  if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then
    fail "display $1 is in use by process $owner"
    return 1
  fi
  rm -f "/tmp/.X${number}-lock" "/tmp/.X11-unix/X${number}"
  # -noreset: a server that starts afresh whenever its last client leaves (the readiness check
  # below is one) refuses the next client for a moment, and the program would meet no display.
  Xvfb "$1" -screen 0 "${2}x24" -noreset -nolisten tcp >"$E2E_ROOT/xvfb-$number.log" 2>&1 &
  server=$!
  e2e_on_exit "kill $server && wait $server"
  export DISPLAY=$1
  if ! wait_for "the X server on $1" xdpyinfo_quiet ||
    [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X${number}-lock")" != "$server" ]; then
    fail "no X server of the test's own on $1: $(cat "$E2E_ROOT/xvfb-$number.log")"
    return 1
  fi
}
xdpyinfo_quiet() { xdpyinfo >/dev/null 2>&1; }

# window_id TITLE: the id of a window TITLE, shown or not, "" when there is none.
window_id() { xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true; }
# shown_window TITLE: the id of a shown window TITLE, "" when there is none.
shown_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
has_window() { [ -n "$(window_id "$1")" ]; }
has_shown() { [ -n "$(shown_window "$1")" ]; }
has_no_shown() { [ -z "$(shown_window "$1")" ]; }
# wait_window TITLE: waits for a window TITLE, shown or not, and prints its id.
wait_window() { wait_for "a window \"$1\"" has_window "$1" && window_id "$1"; }
# wait_shown TITLE: waits for a shown window TITLE and prints its id.
wait_shown() { wait_for "a shown window \"$1\"" has_shown "$1" && shown_window "$1"; }
# wait_gone TITLE: waits until no window TITLE is shown.
wait_gone() { wait_for "the window \"$1\" to go" has_no_shown "$1"; }
# window_geometry ID: "LEFT,TOP WIDTHxHEIGHT" of the window's client area on the screen.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                           /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
                           END { print x "," y " " w "x" h }'
}
# window_origin ID: "LEFT TOP", the screen position of the window's client area.
window_origin() { window_geometry "$1" | sed 's/,/ /; s/ [0-9]*x[0-9]*$//'; }

# press_key WINDOW KEY: KEY pressed in WINDOW, focused first (Wine takes keys only from the focused
# window, not sent events).
press_key() {
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool key "$2" 2>/dev/null || true
}
# press_until_exit WINDOW KEY: presses KEY in WINDOW until the program start_program started ends,
# again every few seconds while it runs (a key that comes before the window is ready is lost);
# fails, with the report, when it still runs after E2E_WAIT seconds.
press_until_exit() {
  local deadline=$((SECONDS + E2E_WAIT))
  while program_running; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      timed_out "$E2E_WAIT" "the program to end on $2"
      return 1
    fi
    press_key "$1" "$2"
    _poll 3 program_ended || true
  done
}
# close_box TITLE [KEY]: waits for the shown window TITLE and presses KEY (default Return) in it
# until the program ends; fails, counted, when no such window comes or the program stays, and
# then ends the program (stop_program), so that wait_program gives the exit code at once.
close_box() {
  local id
  if ! id=$(wait_shown "$1"); then
    fail "no window \"$1\""
    stop_program
    return 1
  fi
  pass "window \"$1\" shown"
  if ! press_until_exit "$id" "${2:-Return}"; then
    fail "the program still runs after ${2:-Return} in \"$1\""
    stop_program
    return 1
  fi
}
# answer TITLE KEY: presses KEY in the shown window TITLE once it is there, until it has gone;
# fails, counted, when no such window comes or it stays. A key is pressed again only after the
# window has stayed for a good while, since a second one would reach the window below.
answer() {
  local id deadline=$((SECONDS + E2E_WAIT))
  if ! id=$(wait_shown "$1"); then
    fail "no window \"$1\""
    return 1
  fi
  until [ "$SECONDS" -ge "$deadline" ]; do
    press_key "$id" "$2"
    _poll 15 has_no_shown "$1" && return 0
  done
  timed_out "$E2E_WAIT" "the window \"$1\" to go on $2"
  fail "the window \"$1\" stays after $2"
  return 1
}

# click X Y: a left click at a point of the screen. The caller waits for what it makes the program
# do.
click() { xdotool mousemove "$1" "$2" click 1; }
# pixel IMAGE X Y: the colour of a pixel as ImageMagick writes it (srgb(r,g,b)).
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# screenshot FILE [WIDTHxHEIGHT+LEFT+TOP]: the screen, or that part of it, as an image.
screenshot() {
  mkdir -p "$(dirname "$1")"
  if [ -n "${2:-}" ]; then
    import -window root -crop "$2" +repage "$1"
  else
    import -window root "$1"
  fi
}
# await_pixel WHAT SHOT X Y COLOUR: waits until the screen shows COLOUR at X,Y (taken again and
# again into SHOT, which the caller may look at further) and checks it.
await_pixel() {
  wait_for "$1: $5 at $3,$4 of the screen" _shows_pixel "$2" "$3" "$4" "$5" || true
  expect_eq "$1" "$5" "$(pixel "$2" "$3" "$4")"
}
_shows_pixel() { screenshot "$1" && [ "$(pixel "$1" "$2" "$3")" == "$4" ]; }
# choose_in_menu WHAT X Y DOWNS COMMAND...: runs COMMAND, which opens a popup menu over the point
# X,Y of the screen; once the screen shows something else there, chooses the entry DOWNS steps
# down by keys (Down DOWNS times, then Return) and waits until the menu has gone. Fails, counted,
# when no menu comes.
choose_in_menu() {
  local what=$1 x=$2 y=$3 downs=$4 shot=$E2E_ROOT/menu.png before i
  shift 4
  screenshot "$shot"
  before=$(pixel "$shot" "$x" "$y")
  "$@"
  if ! wait_for "$what: a menu over $x,$y" _shows_other_pixel "$shot" "$x" "$y" "$before"; then
    fail "$what: no menu"
    return 1
  fi
  for ((i = 0; i < downs; i++)); do xdotool key Down; done
  xdotool key Return
  wait_for "$what: the menu to go" _shows_pixel "$shot" "$x" "$y" "$before" || true
}
_shows_other_pixel() { screenshot "$1" && [ "$(pixel "$1" "$2" "$3")" != "$4" ]; }
# right_click X Y: the right mouse button at a point of the screen.
right_click() { xdotool mousemove "$1" "$2" click 3; }
# screenshot_window FILE WINDOW: the window's client area as an image.
screenshot_window() {
  local left top size
  IFS=', ' read -r left top size < <(window_geometry "$2")
  screenshot "$1" "$size+$left+$top"
}

# --- The main window's layout -------------------------------------------------------------------
# From the layout table that the window's own test checks against the real window: places at the
# designed size, times SCALE (a whole number or a fraction such as 3/2, 1 unless given) where a
# function takes it, each length rounded as the window rounds it (halves up).
MAIN_WINDOW_LAYOUT=${MAIN_WINDOW_LAYOUT:-$E2E_LIB/../../ui/main_window_layout.txt}

# _layout NAME SCALE: "PARENT LEFT TOP WIDTH HEIGHT X Y" of the line NAME, X and Y its place in the
# window's client area; fails for a name the table lacks.
_layout() {
  awk -F'|' -v want="$1" -v scale="$2" '
    function scaled(v) { return int((v * to + int(from / 2)) / from) }
    BEGIN { to = scale; from = 1; if (split(scale, f, "/") == 2) { to = f[1]; from = f[2] } }
    /^[[:space:]]*(#|$)/ { next }
    {
      for (i = 1; i <= NF; i++) gsub(/^[ \t]+|[ \t]+$/, "", $i)
      parent[$1] = $2; left[$1] = $3; top[$1] = $4; width[$1] = $5; height[$1] = $6
    }
    END {
      if (!(want in parent)) exit 1
      x = 0; y = 0
      for (c = want; parent[c] != "-"; c = parent[c]) { x += scaled(left[c]); y += scaled(top[c]) }
      print parent[want], scaled(left[want]), scaled(top[want]), scaled(width[want]),
            scaled(height[want]), x, y
    }' "$MAIN_WINDOW_LAYOUT"
}
# designed_window [SCALE]: "LEFT,TOP WIDTHxHEIGHT", the window's designed position and client size.
# shellcheck disable=SC2120  # SCALE is optional
designed_window() {
  local _p l t w h
  read -r _p l t w h _ < <(_layout DorvaneF "${1:-1}")
  echo "$l,$t ${w}x$h"
}
# control_place NAME [SCALE]: "LEFT,TOP|WIDTHxHEIGHT" of the control in its parent.
control_place() {
  local fields _p l t w h
  fields=$(_layout "$1" "${2:-1}") || { echo "no control $1"; return 1; }
  read -r _p l t w h _ <<<"$fields"
  echo "$l,$t|${w}x$h"
}
# control_box NAME [SCALE]: "LEFT TOP WIDTH HEIGHT" of the control in the window's client area.
control_box() {
  local fields _p w h x y
  fields=$(_layout "$1" "${2:-1}") || { echo "no control $1"; return 1; }
  read -r _p _ _ w h x y <<<"$fields"
  echo "$x $y $w $h"
}
# control_point WINDOW NAME [DX DY]: "X Y" on the screen of the point DX,DY of the control NAME
# (its centre unless given) in the main window WINDOW at its designed size.
control_point() {
  local box wx wy l t w h
  box=$(control_box "$2") || return 1
  read -r l t w h <<<"$box"
  read -r wx wy < <(window_origin "$1")
  echo "$((wx + l + ${3:-$((w / 2))})) $((wy + t + ${4:-$((h / 2))}))"
}
# click_control WINDOW NAME [DX DY]: a click at that point.
click_control() {
  local point
  point=$(control_point "$@") || { fail "no control $2 in the layout table"; return 1; }
  # shellcheck disable=SC2086  # "X Y"
  click $point
}
