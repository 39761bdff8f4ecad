#!/usr/bin/env bash
# Wayfire with its shell's background program: the [background] section of wf-shell.ini the
# probe writes, read back by a stand-in for wf-background's reader (wf_shell_standin.py, from
# wf-config's documented file rules; Debian ships no Wayfire shell, and Wayfire cannot start
# here). wf-background counts as installed when a program of that name is in PATH.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE XDG_SESSION_TYPE \
  XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red
for colour in yellow magenta; do convert -size 64x48 "xc:$colour" "BMP3:$tmp/$colour.bmp"; done
mkdir bin
printf '#!/bin/sh\nexit 0\n' >bin/wf-background
chmod +x bin/wf-background
export PATH=$tmp/bin:$PATH XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=Wayfire
ini=$XDG_CONFIG_HOME/wf-shell.ini
mkdir -p "$XDG_CONFIG_HOME"
# The user's file: its other sections, comments and line ends stay as they are.
printf '# my shell\r\n[panel]\r\nwidgets_left = menu\r\n\r\n[background]\r\ncycle_timeout = 150\r\nimage = /old.png # before\r\n\r\n[dock]\r\nautohide = true\r\n' >"$ini"

background() { python3 "$(dirname "$0")/wf_shell_standin.py" "$ini" image fill_mode; }
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

"$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "quiet" "" "$(cat err.txt)"
expect_eq "the picture" "$tmp/yellow.bmp" "$(background | head -n 1)"
expect_eq "the user's mode: none set" "" "$(background | tail -n 1)"
expect_eq "the rest of the file as it was" \
  "$(printf '# my shell\r\n[panel]\r\nwidgets_left = menu\r\n\r\n[background]\r\ncycle_timeout = 150\r\nimage = %s\r\n\r\n[dock]\r\nautohide = true\r' "$tmp/yellow.bmp")" \
  "$(cat "$ini")"
"$PROBE" desktop-layout fit "$tmp/magenta.bmp" 2>err.txt
expect_eq "fitted" "$tmp/magenta.bmp
preserve_aspect" "$(background)"
"$PROBE" desktop-layout fill "$tmp/yellow.bmp" 2>/dev/null
expect_eq "filled" "fill_and_crop" "$(background | tail -n 1)"

# Hostile names: exactly what the reader gets, or refused where wf-config would change them.
for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "$path" 2>err.txt
  if [[ "$path" == *$'\n'* || "$path" == *'#'* ]]; then
    expect_eq "$what refused" "$(refusal "$path" \
      "Wayfire's shell: wf-shell's configuration cannot hold this path as it is; swaybg: WAYLAND_DISPLAY is not set")" \
      "$(cat err.txt)"
    continue
  fi
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what read back" "$path" "$(background | head -n 1)"
done

# What its background program cannot show goes to the layer-shell path.
"$PROBE" desktop-layout fill A="$tmp/yellow.bmp" B="$tmp/magenta.bmp" 2>err.txt
expect_match "a picture per output" "$(cat err.txt)" \
  "dorvane: could not set the wallpaper A=.*: Wayfire's shell: wf-background shows one picture on every output, filled, fitted or stretched; swaybg: WAYLAND_DISPLAY is not set"
# Without wf-background nothing would read the file: it is not written.
before=$(cat "$ini")
PATH=${PATH#"$tmp/bin:"} "$PROBE" wallpaper "$tmp/magenta.bmp" 2>err.txt
expect_eq "no shell: swaybg only" \
  "$(refusal "$tmp/magenta.bmp" "swaybg: WAYLAND_DISPLAY is not set")" "$(cat err.txt)"
expect_eq "no shell: the file untouched" "$before" "$(cat "$ini")"

e2e_finish
