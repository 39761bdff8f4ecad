#!/usr/bin/env bash
# COSMIC: the background configuration the probe writes, read back by a stand-in for cosmic-bg's
# reader (cosmic_bg_standin.py, written from its configuration's published format and checked
# against its documented examples; Debian has no COSMIC) for two outputs.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK HYPRLAND_INSTANCE_SIGNATURE XDG_SESSION_TYPE \
  XDG_SESSION_DESKTOP DESKTOP_SESSION
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red
for colour in yellow magenta; do convert -size 64x48 "xc:$colour" "BMP3:$tmp/$colour.bmp"; done
export XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache XDG_CURRENT_DESKTOP=COSMIC
folder=$XDG_CONFIG_HOME/cosmic/com.system76.CosmicBackground/v1

shown() { python3 "$(dirname "$0")/cosmic_bg_standin.py" "$folder" eDP-1 HDMI-A-1; }
refusal() { printf 'dorvane: could not set the wallpaper %s: %s' "$1" "$2"; }

# --- One picture for all, then one per output, then one for all again --------------------------
"$PROBE" wallpaper "$tmp/yellow.bmp" 2>err.txt
expect_eq "quiet" "" "$(cat err.txt)"
expect_eq "every output zooms it" "eDP-1	Zoom	$tmp/yellow.bmp
HDMI-A-1	Zoom	$tmp/yellow.bmp" "$(shown)"
expect_eq "the same on all" "true" "$(cat "$folder/same-on-all")"
"$PROBE" desktop-layout stretch eDP-1="$tmp/yellow.bmp" HDMI-A-1="$tmp/magenta.bmp" 2>err.txt
expect_eq "per output: quiet" "" "$(cat err.txt)"
expect_eq "per output: each its own, stretched" "eDP-1	Stretch	$tmp/yellow.bmp
HDMI-A-1	Stretch	$tmp/magenta.bmp" "$(shown)"
expect_eq "per output: the list of outputs" '["eDP-1","HDMI-A-1"]' "$(cat "$folder/backgrounds")"
"$PROBE" desktop-layout fit "$tmp/magenta.bmp" 2>err.txt
expect_eq "fitted on all again" "eDP-1	Fit	$tmp/magenta.bmp
HDMI-A-1	Fit	$tmp/magenta.bmp" "$(shown)"

# --- Hostile names: a RON string each, or a clear refusal --------------------------------------
for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  "$PROBE" wallpaper "$path" 2>err.txt
  if [[ "$path" == *$'\n'* ]]; then
    expect_eq "$what refused" "$(refusal "$path" \
      "COSMIC background: COSMIC's configuration is not given a line break or control character")" \
      "$(cat err.txt)"
    expect_eq "$what: the configuration still reads" 0 "$(shown >/dev/null; echo $?)"
    continue
  fi
  expect_eq "$what quiet" "" "$(cat err.txt)"
  expect_eq "$what shown" "eDP-1	Zoom	$path
HDMI-A-1	Zoom	$path" "$(shown)"
done
latin1=$tmp/$'caf\xe9.bmp'
cp "$tmp/yellow.bmp" "$latin1"
"$PROBE" wallpaper "$latin1" 2>err.txt
expect_eq "a name that is not UTF-8 refused" "$(refusal "$latin1" \
  "COSMIC background: COSMIC's configuration holds only UTF-8 text")" "$(cat err.txt)"

# --- Placements COSMIC has not, and a folder that takes nothing --------------------------------
"$PROBE" desktop-layout center "$tmp/yellow.bmp" 2>err.txt
expect_eq "centred without the monitors" "$(refusal "$tmp/yellow.bmp" \
  "COSMIC background: the monitors are not known, so the placement cannot be made")" \
  "$(cat err.txt)"
before=$(shown)
chmod 500 "$folder"
if ! touch "$folder/probe" 2>/dev/null; then
  "$PROBE" wallpaper "$tmp/magenta.bmp" 2>err.txt
  expect_match "a folder that takes nothing" "$(cat err.txt)" \
    "dorvane: could not set the wallpaper $tmp/magenta.bmp: COSMIC background: .*$folder/all.*"
  expect_eq "the configuration stays" "$before" "$(shown)"
fi
chmod 700 "$folder"

e2e_finish
