#!/usr/bin/env bash
# The installer, silent, in a Wine prefix of this test's own: the files, the Start menu entry (read
# back by lnkinfo) and the entry in the list of installed programs; the installed program's first
# run keeps its settings under %APPDATA% and sets a picture of the Pictures folder; a second
# install over the first keeps them; the silent uninstall takes away everything the installer put
# there, the start-up shortcut and the scheduled task the program made, and keeps the settings
# unless told otherwise.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)

# A prefix whose user folders lie in this test's folder: Wine links Pictures to HOME's.
export HOME=$tmp/home WINEPREFIX=$tmp/prefix
mkdir -p "$HOME/Pictures"
e2e_on_exit "WINEPREFIX='$WINEPREFIX' wineserver -k 2>/dev/null"
timeout "$E2E_WAIT" wineboot -i >/dev/null 2>&1 || give_up "no Wine prefix"
# settle: until every process of the prefix has ended (the uninstaller runs on as a copy of itself).
settle() { timeout "$E2E_WAIT" wineserver -w || timed_out "$E2E_WAIT" "the prefix to settle"; }
settle

unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# reg_value KEY NAME: the data of a registry value as reg shows it, "" when there is none.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# installer ARG...: runs the installer to its end and prints its exit code.
installer() {
  local rc=0
  timeout "$E2E_WAIT" wine "$DORVANE_INSTALLER" "$@" >/dev/null 2>&1 || rc=$?
  settle
  echo "$rc"
}
# uninstaller ARG...: the same for the installed uninstaller.
uninstaller() {
  local rc=0
  timeout "$E2E_WAIT" wine "$(unix_path 'C:\Program Files\Dorvane\uninstall.exe')" "$@" \
    >/dev/null 2>&1 || rc=$?
  settle
  echo "$rc"
}

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvane'
program_dir=$(unix_path 'C:\Program Files\Dorvane')
pictures=$(shell_folder "My Pictures")
app_data=$(shell_folder AppData)
settings_file=$(unix_path "$app_data\\Dorvane\\dorvane.ini")
menu_entry=$(unix_path 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Dorvane.lnk')
[ -n "$pictures" ] && [ -n "$app_data" ] || give_up "the prefix names no Pictures or AppData folder"
make_bitmap "$HOME/Pictures/photo.bmp" teal
expect_eq "the Pictures folder is the test's" teal-exists \
  "$([ -f "$(unix_path "$pictures\\photo.bmp")" ] && echo teal-exists)"

expect_eq "silent install: exit code" 0 "$(installer /S)"
expect_eq "installed files" "LICENSE README.md dorvane-installed.txt dorvane.exe uninstall.exe" \
  "$(cd "$program_dir" && echo *)"
if cmp -s "$(dirname "$0")/../../../README.md" "$program_dir/README.md"; then
  pass "README as in the source"
else
  fail "README differs"
fi
expect_eq "Start menu entry: target" 'C:\Program Files\Dorvane\dorvane.exe' \
  "$(lnk_field "$menu_entry" 'Local path')"
expect_eq "Start menu entry: working directory" 'C:\Program Files\Dorvane' \
  "$(lnk_field "$menu_entry" 'Working directory')"
expect_eq "Start menu entry: icon" 'C:\Program Files\Dorvane\dorvane.exe' \
  "$(lnk_field "$menu_entry" 'Icon location')"
# The list of installed programs.
for entry in "DisplayName|Dorvane" "DisplayVersion|$DORVANE_VERSION" \
  "Publisher|The Dorvane developers" 'DisplayIcon|C:\Program Files\Dorvane\dorvane.exe,0' \
  'InstallLocation|C:\Program Files\Dorvane' \
  'UninstallString|"C:\Program Files\Dorvane\uninstall.exe"' \
  'QuietUninstallString|"C:\Program Files\Dorvane\uninstall.exe" /S'; do
  expect_eq "uninstall entry: ${entry%%|*}" "${entry#*|}" "$(reg_value "$uninstall_key" "${entry%%|*}")"
done
# Its size in KiB: the installed files', within a block or so of each.
size=$(reg_value "$uninstall_key" EstimatedSize)
files_kib=$(du -k --apparent-size -s "$program_dir" | cut -f1)
if [ -n "$size" ] && [ $((size)) -gt 0 ] && [ $((size - files_kib)) -le 8 ] &&
  [ $((files_kib - size)) -le 8 ]; then
  pass "uninstall entry: size $((size)) KiB"
else
  fail "uninstall entry: size [$size] for $files_kib KiB of files"
fi

# The installed program's first run: an installed copy, although Wine lets it write its folder.
rc=0
timeout "$E2E_WAIT" wine "$program_dir/dorvane.exe" AUTO >/dev/null 2>"$E2E_ROOT/stderr" || rc=$?
expect_eq "first AUTO run: exit code" 0 "$rc"
ini_text settings "$pictures\\" "$pictures\\photo.bmp" 0
settings+=$'WMask=*.bmp;*.jpg;*.jpeg;*.png;*.webp\r\n'
expect_file "settings under %APPDATA%, the Pictures folder's photos" "$settings_file" "$settings"
expect_eq "the picture is set" "$pictures\\photo.bmp" "$(wine_wallpaper)"
expect_eq "nothing written beside the program" \
  "LICENSE README.md dorvane-installed.txt dorvane.exe uninstall.exe" "$(cd "$program_dir" && echo *)"

# A second install over the first.
expect_eq "install again: exit code" 0 "$(installer /S)"
expect_file "install again: settings kept" "$settings_file" "$settings"
expect_eq "install again: the same files" \
  "LICENSE README.md dorvane-installed.txt dorvane.exe uninstall.exe" "$(cd "$program_dir" && echo *)"

# What the program makes for the user: the start-up shortcut, and a scheduled task of its name.
startup=$(shell_folder StartUp)
startup_link=$(unix_path "$startup\\Dorvane AUTO mode.lnk")
mkdir -p "$(dirname "$startup_link")"
printf 'link' >"$startup_link"
printf 'mine' >"$(dirname "$startup_link")/Other program.lnk"
cat >"$tmp/task.xml" <<'XML'
<?xml version="1.0" encoding="UTF-16"?>
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <Triggers><TimeTrigger><StartBoundary>2030-01-01T00:00:00</StartBoundary></TimeTrigger></Triggers>
  <Actions><Exec><Command>C:\Program Files\Dorvane\dorvane.exe</Command><Arguments>AUTO</Arguments></Exec></Actions>
</Task>
XML
tasks=$(unix_path 'C:\windows\system32\tasks')
for task in "Dorvane rotation" "Other task"; do
  wine schtasks /create /xml "$(winpath "$tmp/task.xml")" /tn "$task" >/dev/null 2>&1 || true
done
expect_eq "the tasks are there" "Dorvane rotation|Other task" \
  "$(cd "$tasks" && ls | paste -sd'|')"
# A file of the user's in the program's folder.
printf 'notes' >"$program_dir/notes.txt"

expect_eq "silent uninstall: exit code" 0 "$(uninstaller /S)"
expect_eq "uninstall: only the user's file left in the folder" notes.txt "$(cd "$program_dir" && echo *)"
expect_no_file "uninstall: Start menu entry removed" "$menu_entry"
expect_eq "uninstall: entry removed" absent \
  "$(wine reg query "$uninstall_key" >/dev/null 2>&1 && echo present || echo absent)"
expect_no_file "uninstall: start-up shortcut removed" "$startup_link"
expect_file "uninstall: another start-up shortcut kept" \
  "$(dirname "$startup_link")/Other program.lnk" mine
expect_eq "uninstall: the task removed, another kept" "Other task" "$(cd "$tasks" && ls)"
expect_file "silent uninstall keeps the settings" "$settings_file" "$settings"

# Without the user's file the folder goes too; told to, the settings go with it.
rm "$program_dir/notes.txt"
expect_eq "install once more: exit code" 0 "$(installer /S)"
expect_eq "uninstall with /RemoveSettings: exit code" 0 "$(uninstaller /S /RemoveSettings)"
expect_no_file "uninstall: the program's folder removed" "$program_dir"
expect_no_file "uninstall with /RemoveSettings: settings removed" "$(dirname "$settings_file")"
expect_eq "uninstall: no other folder of AppData touched" "Microsoft" \
  "$(cd "$(unix_path "$app_data")" && echo *)"

e2e_finish
