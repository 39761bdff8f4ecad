#!/usr/bin/env bash
# The start-up shortcut, written by the program's own operations (autostart_probe) into the
# Startup folder that the registry names, and read back by lnkinfo, independently of Wine.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

explorer=$EXPLORER_KEY
keep_startup_folder
# set_startup TYPE VALUE
set_startup() {
  wine reg add "$explorer\Shell Folders" /v Startup /t "$1" /d "$2" /f >/dev/null 2>&1
  if [ "$1" = REG_SZ ]; then
    wine reg add "$explorer\User Shell Folders" /v Startup /t REG_EXPAND_SZ /d "$2" /f >/dev/null 2>&1
  fi
}

program="$tmp/Program Folder"
mkdir -p "$program"
cp "$AUTOSTART_PROBE" "$program/autostart_probe.exe"
startup="$tmp/Start Up"
mkdir -p "$startup"
link="$startup/Dorvane AUTO mode.lnk"

# shortcut COMMAND: runs autostart_probe; PROBE_OUT is its output, PROBE_ERR its error output
# (where Wine adds notes of its own), PROBE_RC its exit code.
shortcut() {
  PROBE_RC=0
  PROBE_OUT=$(timeout "$E2E_WAIT" wine "$program/autostart_probe.exe" "$1" 2>"$tmp/stderr") || PROBE_RC=$?
  PROBE_OUT=${PROBE_OUT//$'\r'/}
  PROBE_ERR=$(tr -d '\r' <"$tmp/stderr")
}

set_startup REG_SZ "$(winpath "$startup")"
shortcut path
expect_eq "shortcut path" "$(winpath "$startup")\\Dorvane AUTO mode.lnk" "$PROBE_OUT"
shortcut exists
expect_eq "no shortcut at first" no "$PROBE_OUT"

shortcut enable
expect_eq "enable: exit code" 0 "$PROBE_RC"
expect_eq "target: the running program" "$(winpath "$program")\\autostart_probe.exe" \
  "$(lnk_field "$link" 'Local path')"
expect_eq "arguments" AUTO "$(lnk_field "$link" 'Command line arguments')"
expect_eq "working directory: the program's folder" "$(winpath "$program")\\" \
  "$(lnk_field "$link" 'Working directory')"
for unset in "description string" "icon location string" "relative path string"; do
  if lnkinfo "$link" 2>/dev/null | grep -q "Contains a $unset"; then
    fail "the shortcut has a $unset"
  else
    pass "no $unset"
  fi
done
shortcut exists
expect_eq "shortcut found" yes "$PROBE_OUT"

printf 'old' >"$link"
shortcut enable
expect_eq "enabling again writes over the old file" AUTO "$(lnk_field "$link" 'Command line arguments')"

shortcut disable
expect_eq "disable: exit code" 0 "$PROBE_RC"
expect_no_file "disable removes the shortcut" "$link"
shortcut disable
expect_eq "disable without a shortcut: exit code" 0 "$PROBE_RC"

mkdir "$link"
shortcut exists
expect_eq "a directory of the shortcut's name does not count" no "$PROBE_OUT"
shortcut disable
if [ -d "$link" ]; then pass "disable leaves that directory"; else fail "disable removed it"; fi
rmdir "$link"

# The separator is added even after one that ends the folder; the system takes both as one.
set_startup REG_SZ "$(winpath "$startup")\\"
shortcut path
expect_eq "folder ending in a separator" "$(winpath "$startup")\\\\Dorvane AUTO mode.lnk" "$PROBE_OUT"
shortcut enable
expect_eq "shortcut saved there" AUTO "$(lnk_field "$link" 'Command line arguments')"
rm -f "$link"

set_startup REG_DWORD 5
shortcut enable
expect_eq "a Startup value that is no text: error" 2 "$PROBE_RC"
expect_eq "error message" "ERegistryException: Invalid data type for 'Startup'" \
  "$(grep -F 'Startup' <<<"$PROBE_ERR")"
expect_eq "nothing written" "" "$(ls -A "$startup")"

e2e_finish
