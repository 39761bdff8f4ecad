# shellcheck shell=bash
# The tricky file names of tricky_paths.h, for the scripted tests; source it after common.sh.
#   make_tricky_pictures DIR COLOUR...: a bitmap for each name in DIR, of the colours in turn; the
#   array `tricky` then holds their paths and `tricky_colour` their colours as ImageMagick writes
#   them (srgb(r,g,b)).
mapfile -d '' tricky_names < <("$PROBE" tricky-names)
[ "${#tricky_names[@]}" -ge 7 ] || { echo "no tricky names from $PROBE" >&2; exit 1; }

make_tricky_pictures() {
  local dir=$1 i=0 colour
  shift
  local colours=("$@")
  mkdir -p "$dir"
  tricky=()
  tricky_colour=()
  for name in "${tricky_names[@]}"; do
    colour=${colours[i % ${#colours[@]}]}
    convert -size 64x48 "xc:$colour" "BMP3:$dir/$name"
    tricky+=("$dir/$name")
    tricky_colour+=("$(convert "xc:$colour" -format "%[pixel:p{0,0}]" info:)")
    i=$((i + 1))
  done
}

# shows NAME: a tricky name in one line, for test reports.
shows() { printf '%q' "$1"; }

# uri_path: the local path of the file: URI on standard input, decoded byte for byte.
uri_path() {
  python3 -c 'import sys, urllib.parse
u = sys.stdin.read().rstrip("\n")
if not u.startswith("file://"): sys.exit("not a file URI: " + u)
sys.stdout.buffer.write(urllib.parse.unquote_to_bytes(u[7:]))'
}

# gvariant_text: the string a GVariant text (as `gsettings get` prints it) holds.
gvariant_text() {
  python3 -c 'import ast, sys
sys.stdout.buffer.write(ast.literal_eval(sys.stdin.read().strip()).encode())'
}
