#!/usr/bin/env bash
# Makes the photo decoder's test pictures in DIR with ImageMagick: four coloured quadrants (red,
# lime, blue, yellow from the top left, clockwise except for the last two) in each kind, a large
# JPEG of the same, baseline and progressive (as cjpeg writes it, in colour and in grey), and a PNG
# and a WebP of a half-transparent colour.
set -euo pipefail
dir=$1
mkdir -p "$dir"
quadrants() {  # WIDTH HEIGHT OUTPUT [OPTIONS...]
  local w=$(($1 / 2)) h=$(($2 / 2)) out=$3
  shift 3
  convert \( -size ${w}x${h} xc:'#ff0000' xc:'#00ff00' +append \) \
    \( -size ${w}x${h} xc:'#0000ff' xc:'#ffff00' +append \) -append +repage -depth 8 "$@" "$out"
}
quadrants 64 48 "$dir/quadrants.jpg" -quality 95 -sampling-factor 1x1
quadrants 64 48 "$dir/quadrants.png"
quadrants 64 48 "$dir/quadrants.gif"
quadrants 64 48 "$dir/quadrants.tiff" -compress lzw
quadrants 64 48 "$dir/quadrants.webp" -define webp:lossless=true
quadrants 64 48 "$dir/quadrants-lossy.webp" -quality 95
quadrants 4000 3000 "$dir/large.jpg" -quality 90
quadrants 4000 3000 "$dir/large.ppm"
cjpeg -progressive -quality 90 -outfile "$dir/large-progressive.jpg" "$dir/large.ppm"
cjpeg -progressive -grayscale -quality 90 -outfile "$dir/large-progressive-grey.jpg" "$dir/large.ppm"
rm "$dir/large.ppm"
convert -size 8x8 xc:'rgba(255,0,0,0.5)' "$dir/translucent.png"
convert -size 8x8 xc:'rgba(255,0,0,0.5)' -define webp:lossless=true "$dir/translucent.webp"
