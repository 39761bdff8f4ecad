#!/usr/bin/env bash
# The GSettings wallpaper keys of the GNOME family, Cinnamon and MATE, with their installed
# schemas, written through GSettings' keyfile backend into a temporary configuration folder and
# read back with the gsettings tool. No X display: nothing else may take the picture.
source "$E2E_LIB/common.sh"
source "$(dirname "$0")/tricky_names.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY GSETTINGS_SCHEMA_DIR XDG_SESSION_DESKTOP DESKTOP_SESSION
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config
cd "$tmp" || exit 1
make_tricky_pictures "$tmp/pics dir" red

# probe DESKTOP PATH: sets the wallpaper in a session of DESKTOP; stderr goes to err.txt.
probe() { XDG_CURRENT_DESKTOP=$1 "$PROBE" wallpaper "$2" 2>err.txt; }
get() { gsettings get "$1" "$2"; }
# A URI holds only the characters URIs may hold: the rest is percent-encoded.
check_uri() {
  local what=$1 uri
  uri=$(gvariant_text <<<"$2")
  if [[ "$uri" =~ ^file://[A-Za-z0-9._~!\$\&\'\(\)*+,\;=:@/%-]*$ ]]; then pass "$what encoded"; else
    fail "$what: not an encoded URI: $uri"; fi
  expect_eq "$what path" "$3" "$(uri_path <<<"$uri")"
}

# The user's placement on each desktop, which no wallpaper may change.
gsettings set org.gnome.desktop.background picture-options centered
gsettings set org.cinnamon.desktop.background picture-options spanned
gsettings set org.mate.background picture-options zoom

for i in "${!tricky[@]}"; do
  path=${tricky[i]}
  what=$(shows "${tricky_names[i]}")
  for desktop in ubuntu:GNOME Budgie:GNOME; do
    probe "$desktop" "$path"
    expect_eq "$desktop $what quiet" "" "$(cat err.txt)"
    check_uri "$desktop $what picture-uri" "$(get org.gnome.desktop.background picture-uri)" "$path"
    check_uri "$desktop $what picture-uri-dark" \
      "$(get org.gnome.desktop.background picture-uri-dark)" "$path"
    gsettings reset org.gnome.desktop.background picture-uri
  done
  probe X-Cinnamon "$path"
  expect_eq "cinnamon $what quiet" "" "$(cat err.txt)"
  check_uri "cinnamon $what picture-uri" "$(get org.cinnamon.desktop.background picture-uri)" \
    "$path"
  probe MATE "$path"
  expect_eq "mate $what quiet" "" "$(cat err.txt)"
  expect_eq "mate $what picture-filename" "$path" \
    "$(get org.mate.background picture-filename | gvariant_text)"
done
expect_eq "gnome placement kept" "'centered'" "$(get org.gnome.desktop.background picture-options)"
expect_eq "cinnamon placement kept" "'spanned'" \
  "$(get org.cinnamon.desktop.background picture-options)"
expect_eq "mate placement kept" "'zoom'" "$(get org.mate.background picture-options)"

# A path with "." and ".." reaches the desktop as the plain absolute path.
mkdir -p "pics dir/sub"
probe GNOME "./pics dir/sub/../${tricky_names[0]}"
check_uri "dotted path" "$(get org.gnome.desktop.background picture-uri)" "${tricky[0]}"

# The other desktops on GNOME's keys, each recognised by its own name alone.
for desktop in Budgie Unity Pantheon Deepin; do
  probe "$desktop" "${tricky[0]}"
  expect_eq "$desktop quiet" "" "$(cat err.txt)"
  check_uri "$desktop picture-uri" "$(get org.gnome.desktop.background picture-uri)" "${tricky[0]}"
  gsettings reset org.gnome.desktop.background picture-uri
done

# Without the installed schemas: a GNOME older than the dark-style key has picture-uri alone; a
# desktop whose schema is missing, with no X display either, leaves no mechanism, which is said
# on standard error; the program neither aborts nor fails.
mkdir schemas empty
cat >schemas/old.gschema.xml <<'XML'
<schemalist>
  <schema id="org.gnome.desktop.background" path="/org/gnome/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
  </schema>
</schemalist>
XML
glib-compile-schemas schemas
export XDG_DATA_DIRS=$tmp/empty XDG_DATA_HOME=$tmp/empty XDG_CONFIG_HOME=$tmp/old
GSETTINGS_SCHEMA_DIR=$tmp/schemas probe GNOME "${tricky[1]}"
expect_eq "old gnome quiet" "" "$(cat err.txt)"
check_uri "old gnome picture-uri" \
  "$(GSETTINGS_SCHEMA_DIR=$tmp/schemas get org.gnome.desktop.background picture-uri)" "${tricky[1]}"
for desktop in MATE X-Cinnamon; do
  status=0
  probe "$desktop" "${tricky[0]}" || status=$?
  expect_eq "$desktop without schema: exit" 0 "$status"
  case "$desktop" in MATE) schema=org.mate.background ;; *) schema=org.cinnamon.desktop.background ;; esac
  expect_eq "$desktop without schema: report" \
    "dorvane: could not set the wallpaper ${tricky[0]}: ${desktop#X-} settings: the schema $schema is not installed" \
    "$(cat err.txt)"
done

e2e_finish
