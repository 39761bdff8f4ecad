# Helpers shared by the end-to-end test scripts; source it. The test's CMake entry sets DISPLAY,
# and for the Windows tests WINEPREFIX and DORVANE_EXE; DORVANE_BIN for the Linux ones.
set -euo pipefail

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
E2E_FAILED=0
E2E_PASSED=0

# Every folder e2e_tempdir makes lies below one folder per script, removed when the script ends,
# after the commands given to e2e_on_exit (last first). The trap lives in the script's own shell,
# so that `dir=$(e2e_tempdir)` works: a trap set in the command substitution would fire at once.
E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/dorvane-e2e.XXXXXX")
E2E_CLEANUP=()
e2e_on_exit() { E2E_CLEANUP=("$*" "${E2E_CLEANUP[@]}"); }
_e2e_cleanup() {
  local command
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

# Waits up to $2 seconds (default 20) for a window titled $1 and prints its id.
wait_window() {
  local title=$1 seconds=${2:-20} id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Converts a Unix path to the Windows path Wine shows the program (Z: maps /).
winpath() { echo "Z:${1//\//\\}"; }

# The wallpaper recorded in the Wine profile.
wine_wallpaper() {
  wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *Wallpaper *REG_SZ *//p'
}

# expect_file WHAT FILE BYTES: FILE holds exactly BYTES.
expect_file() {
  if [ -f "$2" ] && cmp -s "$2" <(printf '%s' "$3"); then
    pass "$1"
  else
    fail "$1: expected $(printf '%s' "$3" | od -An -c | tr -s ' '), got $(od -An -c "$2" 2>&1 | tr -s ' ')"
  fi
}

# expect_no_file WHAT FILE
expect_no_file() {
  if [ -e "$2" ]; then fail "$1: $2 exists"; else pass "$1"; fi
}

# ini_text VAR WDIR WCUR WCHM: sets VAR to the settings file the program writes from scratch (a
# variable, since a command substitution would drop the last line break).
ini_text() { printf -v "$1" '[General]\r\nWDir=%s\r\nWCur=%s\r\nWChM=%s\r\n' "$2" "$3" "$4"; }
