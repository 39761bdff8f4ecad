#!/usr/bin/env bash
# In a GNOME session the wallpaper goes to GSettings (here its keyfile backend in a temporary
# configuration folder) as the file's absolute, percent-encoded URI, also for a relative path with
# blanks and non-ASCII letters; the desktop's mechanism comes first, so the root window stays.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
case "$tmp" in *[!A-Za-z0-9/._-]*) fail "temporary folder $tmp needs encoding"; e2e_finish; exit 1 ;; esac
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=ubuntu:GNOME

app=$tmp/app
install_program "$app"
pictures="$tmp/Mes Images é"
make_bitmap "$pictures/Été 1.bmp" red
make_bitmap "$pictures/b.bmp" blue
uri_dir="file://$tmp/Mes%20Images%20%C3%A9"
root_before=$(root_pixmap _XROOTPMAP_ID)

# A relative path from the current folder.
status=0
(cd "$pictures" && run_program "$app" "Été 1.bmp" >"$tmp/status") || status=$?
expect_eq "relative picture: exit code" "0 0" "$status $(cat "$tmp/status")"
expect_eq "picture-uri" "'$uri_dir/%C3%89t%C3%A9%201.bmp'" "$(gsettings_get "$tmp/config" picture-uri)"
expect_eq "picture-uri-dark" "'$uri_dir/%C3%89t%C3%A9%201.bmp'" \
  "$(gsettings_get "$tmp/config" picture-uri-dark)"

# The rotation hands over the listed path.
write_settings "$app/dorvane.ini" "$pictures/" "$pictures/Été 1.bmp" 0
expect_eq "AUTO: exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "AUTO: picture-uri" "'$uri_dir/b.bmp'" "$(gsettings_get "$tmp/config" picture-uri)"
expect_eq "root window untouched" "$root_before" "$(root_pixmap _XROOTPMAP_ID)"
expect_eq "nothing on standard error" "" "$(program_stderr)"

# --verbose, anywhere on the line, tells which mechanism set the picture and why it was tried.
expect_eq "--verbose: exit code" 0 "$(run_program "$app" "$pictures/b.bmp" --verbose)"
expect_eq "--verbose: the mechanism" \
  "dorvane: the wallpaper was set by GNOME settings, tried as the session names its desktop (XDG_CURRENT_DESKTOP=ubuntu:GNOME)" \
  "$(program_stderr)"

e2e_finish
