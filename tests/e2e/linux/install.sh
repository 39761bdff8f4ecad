#!/usr/bin/env bash
# The program installed with `cmake --install` into a temporary prefix, as a distribution or
# `sudo cmake --install` would: the files where desktops and man look for them, the menu entry and
# the start-up entry accepted by desktop-file-validate, the manual page rendered by man, and the
# installed program run by a user who cannot write to the prefix: its settings go to that user's
# configuration folder, with the pictures folder as wallpaper directory.
source "$(dirname "$0")/lib.sh"
tmp=$(e2e_tempdir)
unset DISPLAY
chmod 755 "$E2E_ROOT" "$tmp"
cd "$tmp" || exit 1
prefix="$tmp/inst dir"
cmake --install "$DORVANE_BUILD_DIR" --prefix "$prefix" >install.log 2>&1 ||
  fail "cmake --install: $(cat install.log)"
for file in bin/dorvane share/applications/dorvane.desktop \
  share/icons/hicolor/32x32/apps/dorvane.png share/man/man1/dorvane.1.gz \
  share/metainfo/org.example.dorvane.metainfo.xml share/doc/dorvane/copyright \
  lib/systemd/user/dorvane-rotate.service lib/systemd/user/dorvane-rotate.timer \
  lib/dorvane/qt-windows.so lib/dorvane/qt-pictures.so lib/dorvane/gio-desktops.so \
  lib/dorvane/x11-desktop.so lib/dorvane/dorvane-windowed; do
  if [ -f "$prefix/$file" ]; then pass "$file installed"; else fail "$file missing"; fi
done
if [ -x "$prefix/bin/dorvane" ]; then pass "program executable"; else fail "program not executable"; fi
# The icon at each size of the theme, as drawn at that size, and the drawing itself.
for size in 16 22 24 32 48 64 128 256; do
  expect_eq "icon ${size}x$size" "PNG ${size}x$size" \
    "$(identify -format '%m %wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/dorvane.png")"
done
expect_match "scalable icon" "$(grep '<svg ' "$prefix/share/icons/hicolor/scalable/apps/dorvane.svg")" \
  '<svg .*viewBox="0 0 256 256">'

# validate WHAT FILE: desktop-file-validate has nothing to say about FILE.
validate() {
  local report
  if report=$(desktop-file-validate "$2" 2>&1) && [ -z "$report" ]; then pass "$1 valid"; else
    fail "$1: $report"; fi
}
validate "menu entry" "$prefix/share/applications/dorvane.desktop"
# The start-up entry for the installed program, and for program paths that need quoting.
validate "start-up entry" "$(
  "$PROBE" autostart "$tmp/autostart/installed.desktop" "$prefix/bin/dorvane"
  echo "$tmp/autostart/installed.desktop"
)"
mapfile -d '' names < <("$PROBE" tricky-names)
for name in "${names[@]}"; do
  entry="$tmp/autostart/$RANDOM.desktop"
  "$PROBE" autostart "$entry" "$tmp/$name/dorvane" 2>err.txt || true
  if [[ "$name" != *\\* ]]; then
    validate "start-up entry for $(printf %q "$name")" "$entry"
  else
    # systemd's autostart generator reads a backslash once more than the other readers; the
    # program says so and writes nothing.
    expect_eq "no start-up entry for $(printf %q "$name")" \
      "write $entry: session managers read a backslash in a program's path differently" \
      "$(cat err.txt)"
    expect_no_file "nothing written for $(printf %q "$name")" "$entry"
  fi
done

# The timed rotation's units start the program at the prefix, whose path has a blank.
expect_eq "service starts the installed program" "ExecStart=\"$prefix/bin/dorvane\" AUTO" \
  "$(grep '^ExecStart=' "$prefix/lib/systemd/user/dorvane-rotate.service")"
if grep -Eq '^TimeoutStartSec=[1-9]' "$prefix/lib/systemd/user/dorvane-rotate.service"; then
  pass "service has a start timeout"
else
  fail "service without a start timeout"
fi
# Their documentation link names the manual page installed beside them.
if MANPATH="$prefix/share/man:" systemd-analyze verify "$prefix/lib/systemd/user/dorvane-rotate.service" \
  "$prefix/lib/systemd/user/dorvane-rotate.timer" >verify.txt 2>&1 && [ ! -s verify.txt ]; then
  pass "units verified"
else
  fail "systemd-analyze verify: $(cat verify.txt)"
fi

# The manual page renders without a warning and documents what a user needs.
page=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/dorvane.1.gz" 2>man-err.txt)
expect_eq "man page renders quietly" "" "$(cat man-err.txt)"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" ENVIRONMENT; do
  if grep -qx "$heading" <<<"$page"; then pass "man page: $heading"; else
    fail "man page: no $heading"; fi
done
for text in "dorvane AUTO" "dorvane-rotate.timer" "dorvane.ini" "XDG_CONFIG_HOME/dorvane/dorvane.ini" "WDir" "WCur" \
  "WChM" "217"; do
  if grep -qF "$text" <<<"$page"; then pass "man page: $text"; else fail "man page: no $text"; fi
done

# A user who cannot write to the prefix: nobody, with a home of its own.
home=$tmp/home
make_bitmap "$home/Pictures/p.bmp" red
chown -R 65534:65534 "$home"
# as_user ENV... -- ARG...: runs the installed program as that user, in a clean session without a
# display (the wallpaper goes to GSettings' keyfile backend) and prints its exit code.
as_user() {
  local environment=() rc=0
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  timeout "$E2E_WAIT" setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH="$PATH" HOME="$home" \
    XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile "${environment[@]}" "$@" \
    >/dev/null 2>"$tmp/stderr" || rc=$?
  echo "$rc"
}
expect_eq "AUTO as nobody: exit code" 0 \
  "$(as_user XDG_CONFIG_HOME="$home/xdg" -- "$prefix/bin/dorvane" AUTO)"
expect_eq "AUTO as nobody: quiet" "" "$(cat "$tmp/stderr")"
ini_text settings "$home/Pictures/" "$home/Pictures/p.bmp" 0
# An installed copy's pictures folder holds photos: its new settings file names their patterns.
settings+=$'WMask=*.bmp;*.jpg;*.jpeg;*.png;*.webp\r\n'
expect_file "settings in XDG_CONFIG_HOME/dorvane" "$home/xdg/dorvane/dorvane.ini" "$settings"
expect_eq "nothing written into the prefix" "dorvane" "$(cd "$prefix/bin" && echo *)"
expect_eq "the wallpaper is set" "'file://$home/Pictures/p.bmp'" \
  "$(XDG_CONFIG_HOME=$home/xdg GSETTINGS_BACKEND=keyfile gsettings get org.gnome.desktop.background picture-uri)"
# Without XDG_CONFIG_HOME: ~/.config.
expect_eq "default configuration folder: exit code" 0 "$(as_user -- "$prefix/bin/dorvane" AUTO)"
expect_file "settings in ~/.config/dorvane" "$home/.config/dorvane/dorvane.ini" "$settings"

# A copy in a folder the user can write keeps its settings beside itself. That folder holds no
# bitmap: the failure is reported on standard error, without a display, and ends the run with 1.
portable=$home/portable
mkdir "$portable"
cp "$prefix/bin/dorvane" "$portable/"
chown -R 65534:65534 "$portable"
expect_eq "portable copy: exit code" 1 \
  "$(as_user XDG_CONFIG_HOME="$home/xdg2" -- "$portable/dorvane" AUTO)"
expect_line "portable copy: the report" "$(cat "$tmp/stderr")" \
  "Can't find Wallpapers directory OR no wallpapers in the directory"
ini_text settings "$portable/" "" 0
expect_file "portable copy: settings beside it" "$portable/dorvane.ini" "$settings"
expect_no_file "portable copy: none in the configuration folder" "$home/xdg2/dorvane"

# A configuration folder the user cannot write: every start ends with 217.
mkdir "$tmp/locked"
for arguments in AUTO "$home/Pictures/p.bmp"; do
  expect_eq "unwritable configuration [$arguments]: exit code" 217 \
    "$(as_user XDG_CONFIG_HOME="$tmp/locked" -- "$prefix/bin/dorvane" "$arguments")"
done
expect_no_file "unwritable configuration: nothing written" "$tmp/locked/dorvane"

e2e_finish
