#!/usr/bin/env bash
# The bare X11 root window: the picture scaled to fill each monitor, or placed on the RandR monitors
# with a fit, the pixmap named by both root properties, the previous one freed. Runs an X server of its own on PROBE_DISPLAY.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
e2e_on_exit "bash '$E2E_LIB/xvfb.sh' stop '$PROBE_STATE'"
bash "$E2E_LIB/xvfb.sh" start "$PROBE_STATE" "${PROBE_DISPLAY#:}"
export DISPLAY=$PROBE_DISPLAY
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION XDG_SESSION_TYPE WAYLAND_DISPLAY
unset KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID SWAYSOCK
cd "$tmp" || exit 1

# 96 x 48, four columns of 24: lime, red, blue, yellow. On the 1024 x 768 screen filling shows
# the middle 64 columns (a stretch would show lime at x=200, a fit would leave black bands).
convert -size 24x48 xc:lime xc:red xc:blue xc:yellow +append columns.bmp
convert -size 64x48 xc:blue blue.bmp

pixel() { convert root.png -format "%[pixel:p{$1,$2}]" info:; }
# expect_pixels WHAT X:Y:COLOUR...: samples a fresh screenshot of the root window.
expect_pixels() {
  local what=$1 sample x y colour
  shift
  import -window root root.png
  for sample in "$@"; do
    IFS=: read -r x y colour <<<"$sample"
    expect_eq "$what at $x,$y" "$colour" "$(pixel "$x" "$y")"
  done
}
prop() { xprop -root "$1" | sed -n 's/.*pixmap id # //p'; }
drawable_exists() { "$PROBE" drawable-exists "$1"; }

"$PROBE" wallpaper columns.bmp 2>err.txt
expect_eq "first run quiet" "" "$(cat err.txt)"
expect_pixels "filled" 10:384:"srgb(0,255,0)" 200:384:"srgb(255,0,0)" 200:2:"srgb(255,0,0)" \
  200:765:"srgb(255,0,0)" 824:384:"srgb(0,0,255)" 1013:384:"srgb(255,255,0)"
first=$(prop _XROOTPMAP_ID)
expect_eq "ESETROOT_PMAP_ID names the same pixmap" "$first" "$(prop ESETROOT_PMAP_ID)"
if [ -n "$first" ] && drawable_exists "$first"; then pass "pixmap outlives the program"; else
  fail "pixmap $first is gone"; fi

# The next wallpaper replaces the pixmap and frees the one both properties named.
"$PROBE" wallpaper blue.bmp
expect_pixels "second" 10:10:"srgb(0,0,255)" 1013:765:"srgb(0,0,255)"
second=$(prop _XROOTPMAP_ID)
if [ "$second" != "$first" ] && drawable_exists "$second"; then pass "new pixmap"; else
  fail "pixmap not replaced: $first -> $second"; fi
if drawable_exists "$first"; then fail "old pixmap $first kept"; else pass "old pixmap freed"; fi

# When the properties disagree, the pixmap may belong to someone else: it is left alone.
xprop -root -f ESETROOT_PMAP_ID 32x -set ESETROOT_PMAP_ID 0x1
"$PROBE" wallpaper columns.bmp
if drawable_exists "$second"; then pass "foreign pixmap kept"; else fail "pixmap $second freed"; fi
expect_eq "both properties set again" "$(prop _XROOTPMAP_ID)" "$(prop ESETROOT_PMAP_ID)"

# Two monitors side by side, each 512 x 768: each shows the middle 32 columns, red and blue.
xrandr --setmonitor left 512/135x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 512/135x768/203+512+0 none >/dev/null
"$PROBE" wallpaper columns.bmp
expect_pixels "each monitor" 10:384:"srgb(255,0,0)" 500:384:"srgb(0,0,255)" \
  522:384:"srgb(255,0,0)" 1013:384:"srgb(0,0,255)"
xrandr --delmonitor left >/dev/null
xrandr --delmonitor right >/dev/null

# Monitors of different sizes, each its part of the layout: left 640 x 768 at 0,0 and right
# 384 x 480 at 640,0, their box 1024 x 768. box-halves.bmp is that box's shape, red left of x=512,
# blue right of it.
xrandr --setmonitor left 640/169x768/203+0+0 screen >/dev/null
xrandr --setmonitor right 384/101x480/127+640+0 none >/dev/null
convert -size 512x768 xc:red xc:blue +append BMP3:box-halves.bmp
convert -size 8x8 xc:lime lime.bmp
# fit | pictures | X:Y:COLOUR samples (K black, R red, B blue, L lime, Y yellow)
while IFS='|' read -r fit pictures samples; do
  samples=$(sed 's/:K/:srgb(0,0,0)/g; s/:R/:srgb(255,0,0)/g; s/:B/:srgb(0,0,255)/g;
    s/:L/:srgb(0,255,0)/g; s/:Y/:srgb(255,255,0)/g' <<<"$samples")
  # shellcheck disable=SC2086 # the pictures and samples are lists
  if "$PROBE" x11root-layout "$fit" $pictures 2>err.txt; then
    expect_eq "$fit quiet" "" "$(cat err.txt)"
    expect_pixels "$fit" $samples
  else
    fail "$fit refused: $(cat err.txt)"
  fi
done <<'TABLE'
span|box-halves.bmp|10:10:R 505:700:R 520:700:B 639:10:B 641:10:B 1020:470:B
fit|columns.bmp|10:200:K 10:230:L 200:230:R 630:540:Y 10:550:K 700:140:K 700:150:L 1020:330:Y 700:340:K
fill|left=lime.bmp right=blue.bmp|10:10:L 630:760:L 650:10:B 1020:470:B
stretch|columns.bmp|10:10:L 200:760:R 400:10:B 630:400:Y 645:10:L 1020:470:Y
TABLE
xrandr --delmonitor left >/dev/null
xrandr --delmonitor right >/dev/null

# Each tricky path reaches the picture reader unchanged: each picture has its own colour.
make_tricky_pictures "$tmp/pics dir" red lime blue
for i in "${!tricky[@]}"; do
  "$PROBE" wallpaper "${tricky[i]}" 2>err.txt
  expect_eq "$(shows "${tricky_names[i]}") quiet" "" "$(cat err.txt)"
  expect_pixels "$(shows "${tricky_names[i]}")" 512:384:"${tricky_colour[i]}"
done

# The pixmap itself, as the root properties name it: each X,Y:R,G,B sample within 8 per channel.
expect_pixmap() {
  local what=$1 sample i=0 want r g b wr wg wb
  local -a got
  shift
  mapfile -t got < <("$PROBE" root-pixmap-pixels "${@%%:*}")
  for sample in "$@"; do
    want=${sample#*:}
    read -r r g b <<<"${got[i]:-none}"
    IFS=, read -r wr wg wb <<<"$want"
    if [[ "${got[i]:-}" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] && ((r - wr <= 8 && wr - r <= 8 &&
      g - wg <= 8 && wg - g <= 8 && b - wb <= 8 && wb - b <= 8)); then
      pass "$what at ${sample%%:*}"
    else
      fail "$what at ${sample%%:*}: expected $want, got ${got[i]:-nothing}"
    fi
    i=$((i + 1))
  done
}

# Runs the probe held to a memory budget: the picture's one working copy (256 MiB at most) and
# the program's own needs. A decoder that takes more fails the run instead of passing slowly.
# Sanitized builds reserve address space by the terabyte, so their allocator holds the limit.
limited() {
  if grep -qa __asan_init "$PROBE"; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=300:hard_rss_limit_mb=900" \
      timeout 300 "$PROBE" "$@"
  else
    timeout 300 prlimit --as=$((1024 << 20)) "$PROBE" "$@"
  fi
}

# Pictures that fit: read at no more than the screen needs, turned the way their files record.
# 4000 x 3000, left half red, right half blue: a JPEG decodes at 1/2, within the budget.
convert -size 2000x3000 xc:red xc:blue +append -quality 95 halves.jpg
# The same as a bitmap, drawn at the screen's size from the file's rows.
convert -size 2000x3000 xc:red xc:blue +append -type palette BMP3:halves.bmp
# 1024 x 768 stored, top half red, bottom half blue, each file recording another way up.
convert -size 1024x384 xc:red xc:blue -append -quality 95 stored.jpg
# with_orientation IN OUT N: IN with an Exif segment recording orientation N put first.
with_orientation() {
  python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
tiff = b"II*\0" + struct.pack("<IH", 8, 1) + struct.pack("<HHIHH", 0x112, 3, 1, int(sys.argv[3]), 0)
segment = b"Exif\0\0" + tiff + struct.pack("<I", 0)
open(sys.argv[2], "wb").write(data[:2] + b"\xff\xe1" + struct.pack(">H", len(segment) + 2) +
                              segment + data[2:])
PY
}
with_orientation stored.jpg clockwise.jpg 6
with_orientation stored.jpg anticlockwise.jpg 8
convert -size 1024x384 xc:red xc:blue -append -orient BottomRight -compress zip turned.tif
# file | where it shows red | where blue (X,Y on the 1024 x 768 screen)
while IFS='|' read -r file red blue; do
  status=0
  limited wallpaper "$file" 2>err.txt || status=$?
  expect_eq "$file exit" 0 "$status"
  expect_eq "$file quiet" "" "$(cat err.txt)"
  expect_pixmap "$file" "$red:255,0,0" "$blue:0,0,255"
done <<'TABLE'
halves.jpg|100,384|924,384
halves.bmp|100,384|924,384
stored.jpg|512,100|512,668
clockwise.jpg|924,384|100,384
anticlockwise.jpg|100,384|924,384
turned.tif|512,668|512,100
TABLE

# Small files that claim huge pictures: refused for the size they claim before any pixel is
# decoded, or decoded for the screen, all within the budget; a refusal keeps the root's pixmap.
python3 "$(dirname "$0")/make_budget_pictures.py" "$tmp/claims"
# file | outcome: "refused" for the size it claims, "cut" for a file that ends before its picture
# does (refused rather than shown with a grey part), or "set"
while IFS='|' read -r file outcome; do
  before=$(prop _XROOTPMAP_ID)
  status=0
  limited wallpaper "claims/$file" 2>err.txt || status=$?
  expect_eq "$file exit within the budget" 0 "$status"
  # Only the program's own report: the decoder may warn about the damage on its way.
  report=$(grep '^dorvane:' err.txt || true)
  refusal="dorvane: could not set the wallpaper $tmp/claims/$file: X11 root window: cannot read the picture $tmp/claims/$file: "
  case "$outcome|$report" in
    "refused|$refusal"*"16000 x 16000"* | "refused|$refusal"*"16384 x 16384"*)
      expect_eq "$file leaves the pixmap" "$before" "$(prop _XROOTPMAP_ID)" ;;
    "cut|$refusal"*"cut short"*)
      expect_eq "$file leaves the pixmap" "$before" "$(prop _XROOTPMAP_ID)" ;;
    "set|")
      if [ "$(prop _XROOTPMAP_ID)" != "$before" ]; then pass "$file set"; else fail "$file not set"; fi ;;
    *) fail "$file: $report" ;;
  esac
done <<'TABLE'
screen.gif|refused
zeros.png|refused
zeros.tif|refused
truncated.jpg|cut
TABLE

# Pictures that cannot be shown leave the root window as it was and say why on standard error.
before=$(prop _XROOTPMAP_ID)
echo "no picture" >text.bmp
# A run-length-encoded bitmap of 40000 x 40000 pixels in 80 kB: refused before its pixels take
# any memory.
le32() {
  local byte
  for byte in $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); do
    printf '%b' "\\0$(printf %03o "$byte")"
  done
}
{
  n=40000
  printf 'BM'; le32 $((1078 + 2 * n + 2)); le32 0; le32 1078
  le32 40; le32 $n; le32 $n; printf '\x01\x00\x08\x00'; le32 1; le32 $((2 * n + 2))
  le32 2835; le32 2835; le32 256; le32 0
  head -c 1024 /dev/zero
  for ((i = 0; i < n; i++)); do printf '\x00\x00'; done  # each row: end of line
  printf '\x00\x01'  # end of picture
} >huge.bmp
# A pipe is refused unread: nothing waits for a writer.
mkfifo pipe.bmp
for bad in text.bmp huge.bmp pipe.bmp; do
  status=0
  timeout 30 "$PROBE" wallpaper "$bad" 2>err.txt || status=$?
  expect_eq "$bad exit" 0 "$status"
  case "$(cat err.txt)" in
    "dorvane: could not set the wallpaper $tmp/$bad: X11 root window: cannot read the picture"*) pass "$bad reported" ;;
    *) fail "$bad report: $(cat err.txt)" ;;
  esac
  expect_eq "$bad leaves the pixmap" "$before" "$(prop _XROOTPMAP_ID)"
done

e2e_finish
