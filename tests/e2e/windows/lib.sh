# shellcheck shell=bash
# Helpers of the Windows end-to-end tests; source it (it sources the shared common.sh).
# shellcheck source=../lib/common.sh
source "$E2E_LIB/common.sh"

# install_program DIR: a copy of the program in DIR, which becomes its AppDir.
install_program() {
  mkdir -p "$1"
  cp "$DORVANE_EXE" "$1/dorvane.exe"
}

# make_bitmaps DIR NAME...: small real bitmaps.
make_bitmaps() {
  local dir=$1 name
  shift
  mkdir -p "$dir"
  for name in "$@"; do convert -size 4x4 xc:navy "BMP3:$dir/$name"; done
}

# run_program DIR ARG...: runs DIR/dorvane.exe to its end and prints its exit code. A window that
# nobody closes ends the run after 60 s with code 124.
run_program() {
  local dir=$1 rc=0
  shift
  timeout 60 wine "$dir/dorvane.exe" "$@" >/dev/null 2>&1 || rc=$?
  echo "$rc"
}

# start_program DIR ARG...: starts DIR/dorvane.exe in the background; PROGRAM_PID is its process.
start_program() {
  local dir=$1
  shift
  timeout 60 wine "$dir/dorvane.exe" "$@" >/dev/null 2>&1 &
  PROGRAM_PID=$!
}

# wait_program: waits for the program start_program started; PROGRAM_RC is its exit code. (Not
# in a command substitution: only the shell that started the program can wait for it.)
wait_program() {
  PROGRAM_RC=0
  wait "$PROGRAM_PID" || PROGRAM_RC=$?
}

# press_key WINDOW KEY: Wine takes keys only from the focused window, not sent events.
press_key() {
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool key "$2" 2>/dev/null
}

# close_box TITLE: waits for the window TITLE of the program start_program started and presses
# Return in it until the program ends (a key that comes before the window is ready is lost);
# fails when no such window comes.
close_box() {
  local id
  if ! id=$(wait_window "$1" 30); then
    fail "no window \"$1\""
    return 1
  fi
  pass "window \"$1\" shown"
  for _ in $(seq 20); do
    press_key "$id" Return
    for _ in $(seq 10); do
      kill -0 "$PROGRAM_PID" 2>/dev/null || return 0
      sleep 0.1
    done
  done
}

# set_profile_wallpaper TEXT: the Wallpaper value of the profile, to see that a run leaves it.
set_profile_wallpaper() {
  wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ /d "$1" /f >/dev/null 2>&1
}

# The shell refreshes "Shell Folders" from "User Shell Folders" when it looks a folder up (Wine's
# does so when it makes a shortcut), so a test that sets the Startup folder sets it in both, and
# keep_startup_folder puts both values back as they were when the script ends.
EXPLORER_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer'
keep_startup_folder() {
  local key entry type value
  for key in "$EXPLORER_KEY\Shell Folders" "$EXPLORER_KEY\User Shell Folders"; do
    entry=$(wine reg query "$key" /v Startup 2>/dev/null | tr -d '\r' | sed -n 's/^ *Startup *//p')
    if [ -n "$entry" ]; then
      type=${entry%% *}
      value=$(sed -E 's/^[A-Z_]+ +//' <<<"$entry")
      e2e_on_exit "wine reg add '$key' /v Startup /t $type /d '$value' /f >/dev/null 2>&1"
    else
      e2e_on_exit "wine reg delete '$key' /v Startup /f >/dev/null 2>&1"
    fi
  done
}
