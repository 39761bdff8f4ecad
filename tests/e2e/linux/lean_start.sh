#!/usr/bin/env bash
# What a run of the real program loads, as the dynamic loader reports it (LD_DEBUG=files): the
# unattended modes start without Qt, GLib/GIO and Xlib, and load only the module of the path they
# take (Qt's windows only to show one). On a desktop whose mechanism needs no library the program
# body does the whole run with the C library alone; a module or a window is the windowed program's,
# which the body hands the run over to. A missing module is a clear report and costs nothing but
# that path; modules are looked for beside the program, never in the working folder.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
ulimit -c 0
live_display=$DISPLAY
export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$tmp/config

app=$tmp/app
install_program "$app"
pictures=$tmp/pictures
make_bitmap "$pictures/a.bmp" red
make_bitmap "$pictures/b.bmp" blue
empty=$tmp/empty
mkdir -p "$empty"

# loaded DIR ENVIRONMENT ARGUMENT...: runs the program in DIR with only the assignments of
# ENVIRONMENT (between blanks) beside the test's locale, paths and settings backend, and prints the
# file names of the shared objects it mapped, one a line; its exit code goes to $tmp/rc and its
# standard error to program_stderr.
loaded() {
  local dir=$1 assignments rc=0
  read -ra assignments <<<"$2"
  shift 2
  rm -f "$tmp"/ld.*
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CURRENT_DESKTOP -u DORVANE_UNATTENDED \
    "${assignments[@]}" LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/ld" \
    timeout "$E2E_WAIT" "$dir/dorvane" "$@" >/dev/null 2>"$E2E_ROOT/stderr" || rc=$?
  echo "$rc" >"$tmp/rc"
  cat "$tmp"/ld.* | sed -n 's/.*file=\([^ ]*\) *\[.*/\1/p' | xargs -rn1 basename | sort -u
}

# handed_over: whether the last run went on in the windowed program (its loader was heard).
handed_over() { if grep -qs 'dorvane-windowed' "$tmp"/ld.*; then echo yes; else echo no; fi; }

# mapped_of LIST PATTERN: the entries of LIST matching the extended regular expression PATTERN,
# on one line.
mapped_of() { grep -E "$2" <<<"$1" | tr '\n' ' ' | sed 's/ $//' || true; }

toolkits='^lib(Qt6|gio-|glib-|gobject-|X11|Xrandr|xcb|wayland-)'
# GIO and what it loads of its own (its settings backends and file systems).
gio='^(gio-desktops\.so|lib(gio|glib|gobject|gmodule)-|libdconfsettings\.so|libgvfs[a-z]*\.so)'

# Each run: where, the environment, the arguments, and what it may load beyond the C and C++
# runtimes: the libraries (matched as a pattern) and our modules, "" for none.
cases=(
  "no display, no desktop||AUTO|"
  "no display, GNOME|XDG_CURRENT_DESKTOP=GNOME|AUTO|$gio"
  "bare X|DISPLAY=$live_display|AUTO|^(x11-desktop\.so|lib(X11|Xrandr|Xrender|Xext|xcb|Xau|Xdmcp|bsd|md)\.)"
  "bare X, set-file mode|DISPLAY=$live_display|$pictures/a.bmp|^(x11-desktop\.so|lib(X11|Xrandr|Xrender|Xext|xcb|Xau|Xdmcp|bsd|md)\.)"
  "GNOME on X: a plain picture needs no monitors|DISPLAY=$live_display XDG_CURRENT_DESKTOP=GNOME|AUTO|$gio"
  "a failure nobody watches|DISPLAY=$live_display DORVANE_UNATTENDED=1|AUTO|^lib(xcb|Xau|Xdmcp|bsd|md)\."
)
for entry in "${cases[@]}"; do
  IFS='|' read -r where environment arguments allowed <<<"$entry"
  if [ "$where" == "a failure nobody watches" ]; then
    write_settings "$app/dorvane.ini" "$empty/" "" 0
  else
    write_settings "$app/dorvane.ini" "$pictures/" "$pictures/a.bmp" 0
  fi
  mapped=$(loaded "$app" "$environment" "$arguments")
  expect_eq "[$where] the loader was heard" yes "$(grep -q '^libc\.so' <<<"$mapped" && echo yes)"
  expect_eq "[$where] no toolkit, no module, beyond its own" "" \
    "$(mapped_of "$(grep -Ev "${allowed:-^$}" <<<"$mapped")" "$toolkits|\.so$")"
  # GSettings needs GIO: the windowed program, which loads the module, takes the run.
  if [[ "$where" == *GNOME* ]]; then
    expect_eq "[$where] handed over to the windowed program" yes "$(handed_over)"
  fi
  # No desktop to show the picture is a failure too, reported on standard error.
  if [ "$where" == "a failure nobody watches" ] || [ "$where" == "no display, no desktop" ]; then
    expect_eq "[$where] exit code" 1 "$(cat "$tmp/rc")"
  else
    expect_eq "[$where] exit code" 0 "$(cat "$tmp/rc")"
  fi
done
# Handed over before anything was changed: the rotation went one step, not two.
expect_eq "GNOME: the wallpaper is set" "'file://$pictures/b.bmp'" \
  "$(gsettings_get "$tmp/config" picture-uri)"

# COSMIC keeps its wallpaper in files: the program body alone, without the C++ library's files
# (it holds its own) and without handing over.
write_settings "$app/dorvane.ini" "$pictures/" "$pictures/a.bmp" 0
mapped=$(loaded "$app" "XDG_CURRENT_DESKTOP=COSMIC" AUTO)
expect_eq "COSMIC: exit code" 0 "$(cat "$tmp/rc")"
# The sanitizers' runtimes, in a build that has them, bring the C++ library of their own accord.
sanitizers='^lib(asan|ubsan|stdc\+\+|gcc_s)\.'
grep -q '^libasan' <<<"$mapped" || sanitizers='^$'
expect_eq "COSMIC: the C library alone" "libc.so.6" \
  "$(mapped_of "$(grep -Ev "^(libm\.so\.6|ld-linux.*)$|$sanitizers" <<<"$mapped")" .)"
expect_eq "COSMIC: the program holds its C++ runtime" "" \
  "$(readelf -d "$app/dorvane" | grep -E 'NEEDED.*lib(stdc\+\+|gcc_s)' || true)"
expect_eq "COSMIC: not handed over" no "$(handed_over)"
expect_match "COSMIC: the picture is set" \
  "$(cat "$tmp/config/cosmic/com.system76.CosmicBackground/v1/all")" ".*$pictures/b\.bmp.*"

# A photo on the root window: Qt's decoders come with their module, Qt's windows do not.
mkdir -p "$tmp/photos"
convert -size 64x48 xc:green "$tmp/photos/p.png"
write_settings "$app/dorvane.ini" "$tmp/photos/" "" 0
printf 'WMask=*.png\r\n' >>"$app/dorvane.ini"
mapped=$(loaded "$app" "DISPLAY=$live_display" AUTO)
expect_eq "a photo: exit code" 0 "$(cat "$tmp/rc")"
expect_eq "a photo: the decoders' module, no windows" "qt-pictures.so" \
  "$(mapped_of "$mapped" "^(qt-pictures\.so|qt-windows\.so|libQt6Widgets)")"

# A window loads Qt, through its module: the error window after a failure on a display.
write_settings "$app/dorvane.ini" "$empty/" "" 0
rm -f "$tmp"/ld.*
DISPLAY=$live_display LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/ld" start_program "$app" AUTO
error_window=$(wait_shown "Dorvane error") || give_up "no error window"
press_until_exit "$error_window" Return
wait_program
expect_eq "error window: exit code" 0 "$PROGRAM_RC"
expect_eq "error window: the module of the windows loaded" "qt-windows.so" \
  "$(cat "$tmp"/ld.* | sed -n 's/.*file=\([^ ]*qt-windows\.so\) *\[.*/\1/p' | xargs -rn1 basename |
    sort -u)"

# The program alone, its modules elsewhere: in the working folder and named by the environment.
bare=$tmp/bare
install_program "$bare"
rm -rf "$bare/dorvane-modules"
decoy=$tmp/decoy
mkdir -p "$decoy"
cp -R "$app/dorvane-modules" "$decoy/"
missing="load the program's module"
windowed_missing="start the program's windowed part: it is missing: there is no"
cd "$decoy"

write_settings "$bare/dorvane.ini" "$pictures/" "$pictures/a.bmp" 0
mapped=$(loaded "$bare" "" AUTO)
# Without a desktop the picture is refused: the run fails and records nothing, having loaded
# no module to find that out.
expect_eq "no modules: a rotation without a desktop needs none, and fails" 1 "$(cat "$tmp/rc")"
ini_text kept "$pictures/" "$pictures/a.bmp" 0
expect_file "no modules: the record kept" "$bare/dorvane.ini" "$kept"

mapped=$(loaded "$bare" "DISPLAY=$live_display LD_LIBRARY_PATH=$decoy/dorvane-modules" AUTO)
expect_match "no modules, bare X: the root window's module is named" "$(program_stderr)" \
  ".*$missing x11-desktop: $windowed_missing $bare/dorvane-modules/dorvane-windowed .*"
expect_eq "no modules, bare X: nothing from the working folder" "" \
  "$(mapped_of "$mapped" "\.so$")"

mapped=$(loaded "$bare" "DISPLAY=$live_display")
expect_eq "no modules, main window: exit code" 1 "$(cat "$tmp/rc")"
expect_match "no modules, main window: why not" "$(program_stderr)" \
  ".*the main window cannot open: $windowed_missing $bare/dorvane-modules/dorvane-windowed .*"

mapped=$(loaded "$bare" "XDG_CURRENT_DESKTOP=GNOME" AUTO)
expect_match "no modules, GNOME: the settings' module is named" "$(program_stderr)" \
  ".*$missing gio-desktops.*"
cd /

e2e_finish
