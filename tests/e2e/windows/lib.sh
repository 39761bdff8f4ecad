# shellcheck shell=bash
# Helpers of the Windows end-to-end tests; source it (it sources the shared common.sh).
# shellcheck source=../lib/common.sh
source "$E2E_LIB/common.sh"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# shellcheck disable=SC2034  # read by common.sh
PROGRAM_FILE=$DORVANE_EXE PROGRAM_NAME=dorvane.exe PROGRAM_RUNNER=(wine)
# The main window's designed outer size, with the frame of a sizeable window.
# shellcheck disable=SC2034  # read by the scripts
MAIN_WINDOW_OUTER=642x473

# Converts a Unix path to the Windows path Wine shows the program (Z: maps /).
winpath() { echo "Z:${1//\//\\}"; }

# The wallpaper recorded in the Wine profile.
wine_wallpaper() {
  wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null |
    tr -d '\r' | sed -n 's/^ *Wallpaper *REG_SZ *//p'
}

# probe ARG...: window_probe's report (window_probe.cpp says what it takes and prints), "" when it
# finds nothing.
probe() { wine "$WINDOW_PROBE" "$@" 2>/dev/null | tr -d '\r' || true; }
# probe_until WHAT REGEX ARG...: window_probe's report once a line of it matches the extended REGEX
# whole (a window is listed while its controls are still being made, or before it has acted on a
# click); the last report when none does within E2E_WAIT seconds, with the timeout reported.
probe_until() {
  local what=$1 regex=$2 deadline=$((SECONDS + E2E_WAIT)) listing
  shift 2
  until listing=$(probe "$@") && grep -qxE -- "$regex" <<<"$listing"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      timed_out "$E2E_WAIT" "$what"
      break
    fi
    sleep 0.2
  done
  printf '%s\n' "$listing"
}

# expect_label WHAT LISTING NAME TEXT: window_probe's LISTING holds the main window's label NAME at
# its designed place with TEXT (its size follows the text in the font that stands in for the
# design font).
expect_label() {
  local at
  at=$(control_place "$3" | cut -d'|' -f1)
  if AT=$at TEXT=$4 awk -F'|' '$1 == "control" && $2 == "Static" && $3 == ENVIRON["AT"] &&
                                $5 == "" && $6 == ENVIRON["TEXT"] { found = 1 }
                                END { exit !found }' <<<"$2"; then
    pass "$1"
  else
    fail "$1: no label at $at with [$4] in"$'\n'"$2"
  fi
}

# lnk_field LINK NAME: a field of the shortcut file LINK as lnkinfo shows it.
lnk_field() { lnkinfo "$1" 2>/dev/null | sed -n "s/^[[:space:]]*$2[[:space:]]*: //p" | head -n 1; }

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
    # No value (or a registry Wine cannot answer for at that moment) is no value to restore.
    entry=$(wine reg query "$key" /v Startup 2>/dev/null | tr -d '\r' | sed -n 's/^ *Startup *//p' ||
      true)
    if [ -n "$entry" ]; then
      type=${entry%% *}
      value=$(sed -E 's/^[A-Z_]+ +//' <<<"$entry")
      e2e_on_exit "wine reg add '$key' /v Startup /t $type /d '$value' /f >/dev/null 2>&1"
    else
      e2e_on_exit "wine reg delete '$key' /v Startup /f >/dev/null 2>&1"
    fi
  done
}

# The folder the profile names NAME ("AppData", "My Pictures"), as Windows spells it.
shell_folder() {
  wine reg query "$EXPLORER_KEY\Shell Folders" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# lock_profile_settings: the folder where a copy whose own folder takes no file keeps its settings,
# %APPDATA%\Dorvane, made empty and read-only until the script ends (removed then); its Unix path
# in PROFILE_SETTINGS_DIR. Fails, counted, when it is there already or cannot be locked.
lock_profile_settings() {
  PROFILE_SETTINGS_DIR=$(winepath -u "$(shell_folder AppData)\\Dorvane" 2>/dev/null | tr -d '\r')
  if [ -z "$PROFILE_SETTINGS_DIR" ] || [ -e "$PROFILE_SETTINGS_DIR" ]; then
    fail "no AppData folder, or [$PROFILE_SETTINGS_DIR] is there before the test"
    return 1
  fi
  mkdir -p "$PROFILE_SETTINGS_DIR"
  e2e_on_exit "rm -rf '$PROFILE_SETTINGS_DIR'"
  read_only_mount "$PROFILE_SETTINGS_DIR"
}
