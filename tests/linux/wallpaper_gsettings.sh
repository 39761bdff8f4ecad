#!/usr/bin/env bash
# The GSettings wallpaper keys, written through GSettings' keyfile backend into a temporary
# configuration folder and read back with the gsettings tool. No X display: nothing else may
# take the picture.
source "$E2E_LIB/common.sh"
tmp=$(e2e_tempdir)
unset DISPLAY WAYLAND_DISPLAY
export GSETTINGS_BACKEND=keyfile
cd "$tmp" || exit 1
mkdir -p "pics dir"
convert -size 64x48 xc:red "pics dir/é x.bmp"
uri="file://$tmp/pics%20dir/%C3%A9%20x.bmp"

# probe DESKTOP CONFIG PATH: sets the wallpaper in a session of DESKTOP; stderr goes to err.txt.
probe() {
  XDG_CURRENT_DESKTOP=$1 XDG_CONFIG_HOME=$2 "$PROBE" wallpaper "$3" 2>err.txt
}
get() { XDG_CONFIG_HOME=$1 gsettings get "$2" "$3"; }

# GNOME: both URIs of the absolute, percent-encoded path; the placement stays the user's.
XDG_CONFIG_HOME=$tmp/gnome gsettings set org.gnome.desktop.background picture-options centered
probe ubuntu:GNOME "$tmp/gnome" "pics dir/é x.bmp"
expect_eq "gnome picture-uri" "'$uri'" "$(get "$tmp/gnome" org.gnome.desktop.background picture-uri)"
expect_eq "gnome picture-uri-dark" "'$uri'" \
  "$(get "$tmp/gnome" org.gnome.desktop.background picture-uri-dark)"
expect_eq "gnome placement kept" "'centered'" \
  "$(get "$tmp/gnome" org.gnome.desktop.background picture-options)"
expect_eq "gnome quiet" "" "$(cat err.txt)"

# A path with "." and ".." reaches the desktop as the plain absolute path.
probe GNOME "$tmp/dots" "./pics dir/../pics dir/é x.bmp"
expect_eq "dotted path" "'$uri'" "$(get "$tmp/dots" org.gnome.desktop.background picture-uri)"

# Schemas of desktops not installed here, made for the test: MATE keeps a plain path, Cinnamon a
# URI, and a GNOME older than the dark-style key has picture-uri alone.
mkdir schemas
cat >schemas/test.gschema.xml <<'XML'
<schemalist>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
  </schema>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
  </schema>
  <schema id="org.gnome.desktop.background" path="/org/gnome/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
  </schema>
</schemalist>
XML
glib-compile-schemas schemas
export GSETTINGS_SCHEMA_DIR=$tmp/schemas
probe MATE "$tmp/mate" "pics dir/é x.bmp"
expect_eq "mate picture-filename" "'$tmp/pics dir/é x.bmp'" \
  "$(get "$tmp/mate" org.mate.background picture-filename)"
probe X-Cinnamon "$tmp/cinnamon" "pics dir/é x.bmp"
expect_eq "cinnamon picture-uri" "'$uri'" \
  "$(get "$tmp/cinnamon" org.cinnamon.desktop.background picture-uri)"
probe GNOME "$tmp/old-gnome" "pics dir/é x.bmp"
expect_eq "old gnome picture-uri" "'$uri'" \
  "$(get "$tmp/old-gnome" org.gnome.desktop.background picture-uri)"
expect_eq "old gnome quiet" "" "$(cat err.txt)"
unset GSETTINGS_SCHEMA_DIR

# A desktop whose schema is missing, with no X display either: no mechanism is left, which is
# said on standard error; the program neither aborts nor fails.
status=0
probe MATE "$tmp/missing" "pics dir/é x.bmp" || status=$?
expect_eq "missing schema exit" 0 "$status"
expect_eq "missing schema report" \
  "dorvane: could not set the wallpaper $tmp/pics dir/é x.bmp: no X display" "$(cat err.txt)"

e2e_finish
