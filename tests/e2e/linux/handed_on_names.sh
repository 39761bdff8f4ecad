#!/usr/bin/env bash
# The file the desktop gets is the file the program checked. In a GNOME session (GSettings' keyfile
# backend in a temporary configuration folder, no display): "link/../x.bmp" after a link to a
# folder elsewhere, and a wallpaper directory that holds ".." the same way, name the picture the
# kernel finds, not the one tidying the name as text finds; a name that ends in a blank is that
# file's name; a pipe named like a picture and a device are no pictures and change nothing.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
case "$tmp" in *[!A-Za-z0-9/._-]*) give_up "temporary folder $tmp needs encoding" ;; esac
unset DISPLAY
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config XDG_CURRENT_DESKTOP=GNOME

app=$tmp/app
install_program "$app"
# work/x.bmp is what "work/link/../x.bmp" is as text; far/x.bmp is what the kernel opens.
make_bitmap "$tmp/work/x.bmp" blue
make_bitmap "$tmp/far/x.bmp" red
mkdir -p "$tmp/far/inner"
ln -s "$tmp/far/inner" "$tmp/work/link"
uri() { gsettings_get "$tmp/config" picture-uri; }

status=0
(cd "$tmp/work" && run_program "$app" link/../x.bmp >"$tmp/status") || status=$?
expect_eq "link/../x.bmp: exit code" "0 0" "$status $(cat "$tmp/status")"
expect_eq "link/../x.bmp: the picture the kernel opens" "'file://$tmp/far/x.bmp'" "$(uri)"

# The rotation and the main window build a picture's name from the wallpaper directory.
write_settings "$app/dorvane.ini" "$tmp/work/link/../" "" 0
expect_eq "WDir with ..: exit code" 0 "$(run_program "$app" AUTO)"
expect_eq "WDir with ..: the picture listed" "'file://$tmp/far/x.bmp'" "$(uri)"
expect_eq "nothing on standard error" "" "$(program_stderr)"

# Linux hands the argument over as typed: "y.bmp " is a file of its own.
make_bitmap "$tmp/y.bmp" lime
make_bitmap "$tmp/y.bmp " yellow
expect_eq "trailing blank: exit code" 0 "$(run_program "$app" "$tmp/y.bmp ")"
expect_eq "trailing blank: that very file" "'file://$tmp/y.bmp%20'" "$(uri)"

# Neither a pipe nor a device is read or recorded; the report is the usual one, on standard error
# without a display, and the run ends with 1.
mkfifo "$tmp/x.jpg"
for name in "$tmp/x.jpg" /dev/zero; do
  expect_eq "$name: exit code" 1 "$(run_program "$app" "$name")"
  expect_eq "$name: the report" \
    "Dorvane error"$'\n'"Can't find : $name"$'\n'"Run Dorvane and correct problem" \
    "$(program_stderr)"
  expect_eq "$name: the wallpaper stays" "'file://$tmp/y.bmp%20'" "$(uri)"
done

e2e_finish
