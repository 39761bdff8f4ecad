#!/usr/bin/env bash
# Renders the program's icons from their one source drawing, app/resources/icons/dorvane.svg:
# the PNG sizes desktops and software centres ask for (installed into the hicolor theme beside the
# drawing itself) and the Windows icon file, which holds the sizes Windows shows, 32 x 32 first
# since Qt's reader takes the first image of the file. Needs rsvg-convert and ImageMagick.
# Run it again after changing the drawing and commit what it writes.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
icons=$here/app/resources/icons
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  rsvg-convert --width "$size" --height "$size" "$icons/dorvane.svg" -o "$icons/dorvane-$size.png"
done
# Windows takes the 256 x 256 image compressed as PNG; the smaller ones as bitmaps.
convert "$icons/dorvane-32.png" "$icons/dorvane-16.png" "$icons/dorvane-24.png" \
  "$icons/dorvane-48.png" "$icons/dorvane-64.png" "$icons/dorvane-256.png" \
  "$here/app/resources/dorvane.ico"
