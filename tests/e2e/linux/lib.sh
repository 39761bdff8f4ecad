# shellcheck shell=bash
# Helpers of the Linux end-to-end tests; source it (it sources the shared common.sh).
# shellcheck source=../lib/common.sh
source "$E2E_LIB/common.sh"

# Each test says which desktop it plays; none of the caller's may leak in.
unset XDG_CURRENT_DESKTOP GSETTINGS_BACKEND GSETTINGS_SCHEMA_DIR WAYLAND_DISPLAY QT_QPA_PLATFORM
unset XDG_SESSION_DESKTOP DESKTOP_SESSION XDG_SESSION_TYPE KDE_FULL_SESSION SWAYSOCK
unset GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID
# A session has its runtime folder; without it Qt complains on standard error.
XDG_RUNTIME_DIR=$(e2e_tempdir)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR

# install_program DIR: a copy of the program in DIR, which becomes its AppDir.
install_program() {
  mkdir -p "$1"
  cp "$DORVANE_BIN" "$1/dorvane"
}

# make_bitmap FILE COLOUR: a 64 x 48 bitmap of one colour.
make_bitmap() {
  mkdir -p "$(dirname "$1")"
  convert -size 64x48 "xc:$2" "BMP3:$1"
}

# run_program DIR ARG...: runs DIR/dorvane to its end and prints its exit code; its standard error
# goes to $E2E_ROOT/stderr. A window that nobody closes ends the run after 60 s with code 124.
run_program() {
  local dir=$1 rc=0
  shift
  timeout 60 "$dir/dorvane" "$@" >/dev/null 2>"$E2E_ROOT/stderr" || rc=$?
  echo "$rc"
}
program_stderr() { cat "$E2E_ROOT/stderr"; }

# root_pixel X Y: the colour of the root window at X,Y as ImageMagick writes it (srgb(r,g,b)).
root_pixel() {
  import -window root "$E2E_ROOT/root.png"
  convert "$E2E_ROOT/root.png" -format "%[pixel:p{$1,$2}]" info:
}

# root_pixmap PROPERTY: the pixmap a root window property names, "" when it names none.
root_pixmap() { xprop -root "$1" | sed -n 's/.*pixmap id # //p'; }

# gsettings_get CONFIG_HOME KEY: a key of org.gnome.desktop.background in the keyfile backend's
# settings below CONFIG_HOME.
gsettings_get() {
  GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$1 gsettings get org.gnome.desktop.background "$2"
}
