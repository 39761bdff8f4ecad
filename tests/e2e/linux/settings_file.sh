#!/usr/bin/env bash
# The settings file as it is found on real systems, each case one rotation (AUTO) without a display
# (the wallpaper goes to GSettings' keyfile backend): a link to a shared file, a file the user may
# write but not read, a shared file of mode 0664, a new file under umask 022, a folder that takes
# no new file, CR-only line breaks, a wallpaper directory whose path is 2,100 characters long, and
# links that are not followed: another user's link in a shared sticky folder, a link to nothing.
# Folders and files belong to root; the cases marked "user" run as an unprivileged user.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
unset DISPLAY
export XDG_CURRENT_DESKTOP=GNOME
nobody=65534
# The unprivileged user must reach the program folders.
chmod 755 "$E2E_ROOT" "$tmp"

pictures=$tmp/pictures
make_bitmap "$pictures/one.bmp" red
make_bitmap "$pictures/two.bmp" blue

# A path of 2,100 characters below $tmp: folders of 200 characters each, then one to make up the
# rest.
long=$tmp
while [ $((${#long} + 201)) -le 2090 ]; do long=$long/$(printf 'd%.0s' $(seq 200)); done
long=$long/$(printf 'e%.0s' $(seq $((2098 - ${#long}))))
make_bitmap "$long/one.bmp" red
make_bitmap "$long/two.bmp" green

# run_auto USER UMASK APP HOME: runs APP/dorvane AUTO as USER (root or user) with UMASK, with the
# home HOME holding its configuration and runtime folders; prints the exit code.
run_auto() {
  local user=$1 mask=$2 app=$3 home=$4 rc=0
  mkdir -p "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  local as=()
  if [ "$user" = user ]; then
    chmod 755 "$home"
    chown -R "$nobody:$nobody" "$home"
    as=(setpriv --reuid=$nobody --regid=$nobody --clear-groups)
  fi
  "${as[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    GSETTINGS_BACKEND=keyfile bash -c 'umask "$1"; exec timeout "$3" "$2/dorvane" AUTO' \
    _ "$mask" "$app" "$E2E_WAIT" >/dev/null 2>"$E2E_ROOT/stderr" || rc=$?
  echo "$rc"
}

# expect_mode WHAT FILE MODE: FILE's permissions in octal
expect_mode() {
  expect_eq "$1" "$3" "$(stat -c '%a' "$2")"
}

# Each case has a program folder $app and a home $home: case_NAME prepares them, the program runs
# AUTO, and check_NAME looks at the outcome, with the exit code in $rc.

# settings VAR DIR PICTURE: the settings text of the wallpaper directory DIR with the current
# PICTURE in it (a variable, since a command substitution would drop the last line break).
settings() { printf -v "$1" '[General]\r\nWDir=%s/\r\nWCur=%s/%s\r\nWChM=0\r\n' "$2" "$2" "$3"; }

case_link() {  # root: dorvane.ini is a relative link to a file in a shared folder
  mkdir -p "$tmp/shared"
  settings text "$pictures" one.bmp
  printf '%s' "$text" >"$tmp/shared/link.ini"
  ln -s ../shared/link.ini "$app/dorvane.ini"
}
check_link() {
  expect_eq "link: exit code" 0 "$rc"
  expect_eq "link: still a link" ../shared/link.ini "$(readlink "$app/dorvane.ini")"
  settings text "$pictures" two.bmp
  expect_file "link: its target is updated" "$tmp/shared/link.ini" "$text"
  expect_eq "link: nothing left beside the target" link.ini "$(cd "$tmp/shared" && echo *)"
}

case_unreadable() {  # user: the file may be written but not read
  settings text "$pictures" one.bmp
  printf '%s' "$text" >"$app/dorvane.ini"
  # Read as missing, the file gives the default directory, the program's own: one picture there.
  make_bitmap "$app/only.bmp" red
  chmod 777 "$app"
  chmod 222 "$app/dorvane.ini"
}
check_unreadable() {
  expect_eq "unreadable: exit code" 1 "$rc"
  case "$(program_stderr)" in
    "Application Error: "*"Unable to write to $app/dorvane.ini: the file cannot be read"*)
      pass "unreadable: reported" ;;
    *) fail "unreadable: report [$(program_stderr)]" ;;
  esac
  settings text "$pictures" one.bmp
  expect_file "unreadable: the file is untouched" "$app/dorvane.ini" "$text"
  expect_mode "unreadable: its mode too" "$app/dorvane.ini" 222
}

case_shared_0664() {  # user: root's file of mode 0664 in a shared folder, writable by its group
  settings text "$pictures" one.bmp
  printf '%s' "$text" >"$app/dorvane.ini"
  chmod 777 "$app"
  chown "0:$nobody" "$app/dorvane.ini"
  chmod 664 "$app/dorvane.ini"
}
check_shared_0664() {
  expect_eq "mode 0664: exit code" 0 "$rc"
  settings text "$pictures" two.bmp
  expect_file "mode 0664: updated" "$app/dorvane.ini" "$text"
  expect_mode "mode 0664: mode kept" "$app/dorvane.ini" 664
  # The owner cannot be given back without privilege; the group, which shares the file, stays.
  expect_eq "mode 0664: group kept" "$nobody" "$(stat -c '%g' "$app/dorvane.ini")"
}

case_umask_022() {  # user: no file yet, umask 022; the first run records AppDir and rotates there
  chmod 777 "$app"
  make_bitmap "$app/only.bmp" red
}
check_umask_022() {
  expect_eq "umask 022: exit code" 0 "$rc"
  expect_mode "umask 022: a new file is 0644" "$app/dorvane.ini" 644
  settings text "$app" only.bmp
  expect_file "umask 022: written" "$app/dorvane.ini" "$text"
}

case_closed_folder() {  # user: the folder takes no new file, the file may be written
  settings text "$pictures" one.bmp
  printf '%s' "$text" >"$app/dorvane.ini"
  chmod 666 "$app/dorvane.ini"
  chmod 555 "$app"
}
check_closed_folder() {
  expect_eq "closed folder: exit code" 0 "$rc"
  settings text "$pictures" two.bmp
  expect_file "closed folder: updated in place" "$app/dorvane.ini" "$text"
  expect_eq "closed folder: nothing beside it" "dorvane dorvane.ini" "$(program_folder "$app")"
}

case_cr_only() {  # root: lines that end in a lone CR, as old Mac editors write them
  printf '; notes\r[General]\rWDir=%s/\rWCur=%s/one.bmp\rWChM=0\r[Tail]\rk=v\r' \
    "$pictures" "$pictures" >"$app/dorvane.ini"
}
check_cr_only() {
  expect_eq "CR lines: exit code" 0 "$rc"
  printf -v text '; notes\r[General]\rWDir=%s/\rWCur=%s/two.bmp\rWChM=0\r[Tail]\rk=v\r' \
    "$pictures" "$pictures"
  expect_file "CR lines: the next picture recorded, every other byte kept" "$app/dorvane.ini" "$text"
}

case_long_dir() {  # root: a wallpaper directory of 2,100 characters
  settings text "$long" one.bmp
  printf '%s' "$text" >"$app/dorvane.ini"
}
check_long_dir() {
  expect_eq "long directory: exit code" 0 "$rc"
  expect_eq "long directory: its path is 2,100 characters" 2100 "$(($(printf '%s/' "$long" | wc -c)))"
  settings text "$long" two.bmp
  expect_file "long directory: the next picture recorded" "$app/dorvane.ini" "$text"
  expect_eq "long directory: the wallpaper is set" "'file://$long/two.bmp'" \
    "$(gsettings_get "$home/config" picture-uri)"
}

case_strangers_link() {  # root: the program folder is shared and sticky, dorvane.ini another's link
  settings text "$pictures" one.bmp
  printf '%s' "$text" >"$tmp/roots.ini"
  ln -s "$tmp/roots.ini" "$app/dorvane.ini"
  chown -h 65533:65533 "$app/dorvane.ini"
  chown "$nobody:$nobody" "$app"
  chmod 1777 "$app"
}
check_strangers_link() {
  # Where the system protects links it refuses to read through the link as well, at start-up.
  case "$rc:$(program_stderr)" in
    "1:Application Error: "*"Unable to write to $app/dorvane.ini: the symbolic link $app/dorvane.ini lies in a folder everyone may write to and belongs neither to you nor to the folder's owner"*)
      pass "stranger's link: refused, and why" ;;
    217:*) pass "stranger's link: refused at start-up" ;;
    *) fail "stranger's link: exit code $rc, report [$(program_stderr)]" ;;
  esac
  settings text "$pictures" one.bmp
  expect_file "stranger's link: its target is untouched" "$tmp/roots.ini" "$text"
  expect_eq "stranger's link: the link stays" "$tmp/roots.ini" "$(readlink "$app/dorvane.ini")"
  expect_eq "stranger's link: nothing beside it" "dorvane dorvane.ini" "$(program_folder "$app")"
}

case_dangling_link() {  # root: dorvane.ini is a link to nothing
  ln -s ../gone/dorvane.ini "$app/dorvane.ini"
  mkdir -p "$tmp/gone"
}
check_dangling_link() {
  # Read as missing, the settings are written at start-up, which fails.
  expect_eq "dangling link: exit code" 217 "$rc"
  expect_eq "dangling link: nothing made where it points" "" "$(ls -A "$tmp/gone")"
  expect_eq "dangling link: the link stays" ../gone/dorvane.ini "$(readlink "$app/dorvane.ini")"
}

# name user umask
cases=(
  "link root 022"
  "unreadable user 022"
  "shared_0664 user 002"
  "umask_022 user 022"
  "closed_folder user 022"
  "cr_only root 022"
  "long_dir root 022"
  "strangers_link root 022"
  "dangling_link root 022"
)
for entry in "${cases[@]}"; do
  read -r name user mask <<<"$entry"
  app=$tmp/app-$name
  install_program "$app"
  home=$(e2e_tempdir)
  "case_$name"
  rc=$(run_auto "$user" "$mask" "$app" "$home")
  "check_$name"
done

e2e_finish
