# shellcheck shell=bash
# Helpers of the Linux end-to-end tests; source it (it sources the shared common.sh).
# shellcheck source=../lib/common.sh
source "$E2E_LIB/common.sh"
# shellcheck disable=SC2034  # read by common.sh
PROGRAM_FILE=$DORVANE_BIN PROGRAM_NAME=dorvane PROGRAM_RUNNER=()

# Each test says which desktop it plays; none of the caller's may leak in.
unset XDG_CURRENT_DESKTOP GSETTINGS_BACKEND GSETTINGS_SCHEMA_DIR WAYLAND_DISPLAY QT_QPA_PLATFORM
unset XDG_SESSION_DESKTOP DESKTOP_SESSION XDG_SESSION_TYPE KDE_FULL_SESSION SWAYSOCK
unset GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID
# A session has its runtime folder; without it Qt complains on standard error.
XDG_RUNTIME_DIR=$(e2e_tempdir)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR

# root_pixel X Y: the colour of the root window at X,Y as ImageMagick writes it (srgb(r,g,b)).
root_pixel() {
  screenshot "$E2E_ROOT/root.png"
  pixel "$E2E_ROOT/root.png" "$1" "$2"
}

# root_pixmap PROPERTY: the pixmap a root window property names, "" when it names none.
root_pixmap() { xprop -root "$1" | sed -n 's/.*pixmap id # //p'; }

# gsettings_get CONFIG_HOME KEY: a key of org.gnome.desktop.background in the keyfile backend's
# settings below CONFIG_HOME.
gsettings_get() {
  GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$1 gsettings get org.gnome.desktop.background "$2"
}
