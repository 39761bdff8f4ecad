#!/usr/bin/env bash
# The packages that scripts/package.sh made in dist/: the Debian package passes lintian, installs
# with apt, runs `dorvane AUTO` for an ordinary user and for root with the settings in each one's
# configuration folder, and removes cleanly; its user units pass systemd-analyze; the .tar.gz
# holds the same tree, and each package's rotation service starts the program where that package
# puts it; the Windows .zip holds the program, README and LICENSE, and the program carries the
# project's version; the Windows installer is there (installer.sh of the Windows tests runs it).
# Skipped (77) when dist/ holds no packages: scripts/test.sh makes them before the tests run.
source "$(dirname "$0")/lib.sh"
shopt -s nullglob
debs=("$DIST_DIR"/dorvane_*_amd64.deb)
tars=("$DIST_DIR"/dorvane-*-linux-x86_64.tar.gz)
zips=("$DIST_DIR"/dorvane-*-windows-x86_64.zip)
setups=("$DIST_DIR"/dorvane-*-windows-x86_64-setup.exe)
if [ ${#debs[@]} -ne 1 ] || [ ${#tars[@]} -ne 1 ] || [ ${#zips[@]} -ne 1 ] ||
  [ ${#setups[@]} -ne 1 ]; then
  echo "no packages in $DIST_DIR: run scripts/package.sh first"
  exit 77
fi
deb=${debs[0]} tar=${tars[0]} zip=${zips[0]}
tmp=$(e2e_tempdir)
unset DISPLAY
chmod 755 "$E2E_ROOT" "$tmp"
cd "$tmp" || exit 1

expect_eq "package version" "$DORVANE_VERSION" "$(dpkg-deb -f "$deb" Version)"
if lintian --fail-on error --no-tag-display-limit "$deb" >lintian.txt 2>&1; then
  pass "lintian: no errors"
else
  fail "lintian: $(cat lintian.txt)"
fi
grep -E '^[WE]:' lintian.txt || true

# The package and the .tar.gz hold the same files.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >deb-files.txt
tar -tzf "$tar" | grep -v '/$' | sed 's|^[^/]*/||' | sort >tar-files.txt
expect_eq ".tar.gz holds the package's files" "$(cat deb-files.txt)" "$(cat tar-files.txt)"
for file in usr/bin/dorvane usr/share/applications/dorvane.desktop \
  usr/share/icons/hicolor/16x16/apps/dorvane.png usr/share/icons/hicolor/32x32/apps/dorvane.png \
  usr/share/icons/hicolor/256x256/apps/dorvane.png usr/share/icons/hicolor/scalable/apps/dorvane.svg \
  usr/share/man/man1/dorvane.1.gz \
  usr/share/metainfo/org.example.dorvane.metainfo.xml usr/share/doc/dorvane/copyright \
  usr/share/doc/dorvane/changelog.gz usr/lib/systemd/user/dorvane-rotate.service \
  usr/lib/systemd/user/dorvane-rotate.timer usr/lib/dorvane/qt-windows.so \
  usr/lib/dorvane/qt-pictures.so usr/lib/dorvane/gio-desktops.so usr/lib/dorvane/x11-desktop.so \
  usr/lib/dorvane/dorvane-windowed; do
  if grep -qx "$file" deb-files.txt; then pass "package holds $file"; else fail "no $file"; fi
done
# Each package's unit, read out of the package: the program where that package installs it.
unit=usr/lib/systemd/user/dorvane-rotate.service
expect_eq ".deb: the unit starts /usr/bin/dorvane" 'ExecStart="/usr/bin/dorvane" AUTO' \
  "$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./$unit" | grep '^ExecStart=')"
expect_eq ".tar.gz: the unit starts /usr/bin/dorvane" 'ExecStart="/usr/bin/dorvane" AUTO' \
  "$(tar -xzOf "$tar" --wildcards "*/$unit" | grep '^ExecStart=')"
expect_eq "installer: version $DORVANE_VERSION" "${setups[0]##*/}" \
  "dorvane-$DORVANE_VERSION-windows-x86_64-setup.exe"

# Qt's Wayland plugin comes with the package, for windows native to a Wayland session.
expect_match "depends on Qt's Wayland plugin" "$(dpkg-deb -f "$deb" Depends | tr ',' '\n')" \
  ' *qt6-wayland( .*)?'

# Unpacked anywhere, the program finds its modules beside itself: a rotation on GNOME loads GIO's.
dpkg -x "$deb" unpacked
home=$tmp/unpacked-home
make_bitmap "$home/Pictures/p.bmp" red
chown -R 65534:65534 "$home"
rc=0
timeout "$E2E_WAIT" setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin \
  HOME="$home" XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile unpacked/usr/bin/dorvane AUTO \
  >/dev/null 2>stderr.txt || rc=$?
expect_eq "unpacked: AUTO exit code" 0 "$rc"
expect_eq "unpacked: AUTO quiet" "" "$(cat stderr.txt)"
expect_eq "unpacked: the wallpaper is set" "'file://$home/Pictures/p.bmp'" \
  "$(gsettings_get "$home/.config" picture-uri)"

# Installed for real, with the dependencies apt resolves.
e2e_on_exit "apt-get remove -y -q dorvane >/dev/null 2>&1"
if DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >apt.txt 2>&1; then
  pass "apt install"
else
  fail "apt install: $(cat apt.txt)"
fi
expect_eq "unit starts the installed program" 'ExecStart="/usr/bin/dorvane" AUTO' \
  "$(grep '^ExecStart=' /usr/lib/systemd/user/dorvane-rotate.service)"
if systemd-analyze verify /usr/lib/systemd/user/dorvane-rotate.service \
  /usr/lib/systemd/user/dorvane-rotate.timer >verify.txt 2>&1 && [ ! -s verify.txt ]; then
  pass "systemd-analyze verify"
else
  fail "systemd-analyze verify: $(cat verify.txt)"
fi
if appstreamcli validate --no-net /usr/share/metainfo/org.example.dorvane.metainfo.xml \
  >appstream.txt 2>&1; then
  pass "appstreamcli validate"
else
  fail "appstreamcli validate: $(cat appstream.txt)"
fi

# Root runs the installed program (sudo keeps HOME as the user's, so root's folder is the test's
# here): the settings go to the configuration folder, none beside the program, where every other
# user would take it for theirs.
root_home=$tmp/root-home
make_bitmap "$root_home/Pictures/r.bmp" blue
[ ! -e /usr/bin/dorvane.ini ] || give_up "/usr/bin/dorvane.ini is there before the test"
e2e_on_exit "rm -f /usr/bin/dorvane.ini"
rc=0
timeout "$E2E_WAIT" env -i PATH=/usr/bin:/bin HOME="$root_home" XDG_CURRENT_DESKTOP=GNOME \
  GSETTINGS_BACKEND=keyfile /usr/bin/dorvane AUTO >/dev/null 2>stderr.txt || rc=$?
expect_eq "AUTO as root: exit code" 0 "$rc"
expect_no_file "AUTO as root: no settings file beside the program" /usr/bin/dorvane.ini
if grep -qF "WCur=$root_home/Pictures/r.bmp" "$root_home/.config/dorvane/dorvane.ini" 2>/dev/null
then
  pass "AUTO as root: rotation recorded in root's ~/.config/dorvane"
else
  fail "AUTO as root: rotation not recorded"
fi

# An ordinary user runs the rotation the timer would run. A settings file found beside the
# program (one an older copy left) is nobody's: it is not read.
printf '[General]\r\nWDir=/nowhere/\r\nWChM=1\r\n' >/usr/bin/dorvane.ini
home=$tmp/home
make_bitmap "$home/Pictures/p.bmp" red
chown -R 65534:65534 "$home"
rc=0
timeout "$E2E_WAIT" setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin \
  HOME="$home" XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile /usr/bin/dorvane AUTO \
  >/dev/null 2>stderr.txt || rc=$?
expect_eq "AUTO as an ordinary user: exit code" 0 "$rc"
expect_eq "AUTO as an ordinary user: quiet" "" "$(cat stderr.txt)"
if grep -qF "WCur=$home/Pictures/p.bmp" "$home/.config/dorvane/dorvane.ini" 2>/dev/null; then
  pass "rotation recorded in ~/.config/dorvane"
else
  fail "rotation not recorded"
fi
expect_eq "the file beside the program not taken" 0 \
  "$(ini_value "$home/.config/dorvane/dorvane.ini" WChM)"
rm -f /usr/bin/dorvane.ini

if DEBIAN_FRONTEND=noninteractive apt-get remove -y -q dorvane >apt.txt 2>&1; then
  pass "apt remove"
else
  fail "apt remove: $(cat apt.txt)"
fi
expect_no_file "program removed" /usr/bin/dorvane
expect_no_file "units removed" /usr/lib/systemd/user/dorvane-rotate.service

# The Windows archive.
expect_eq ".zip contents" "LICENSE README.md dorvane.exe" \
  "$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")"
python3 -c 'import sys, zipfile; open("dorvane.exe", "wb").write(zipfile.ZipFile(sys.argv[1]).read("dorvane.exe"))' "$zip"
if strings -el dorvane.exe | grep -qx "$DORVANE_VERSION"; then
  pass "program carries version $DORVANE_VERSION"
else
  fail "no version $DORVANE_VERSION in the program's resources"
fi

e2e_finish
