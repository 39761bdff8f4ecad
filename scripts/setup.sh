#!/usr/bin/env bash
# Installs what the builds and the tests need on a Debian 12 machine. Quick when all is there.
set -euo pipefail

PACKAGES=(
  # builds
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  qt6-base-dev qt6-image-formats-plugins qt6-wayland libgl-dev libglib2.0-dev libx11-dev libxrandr-dev
  libgtest-dev libjpeg62-turbo-dev
  # tests: Wine and an X server, and the tools that look at what the program did
  wine wine64 fonts-wine xvfb xauth x11-utils x11-xserver-utils xdotool openbox imagemagick liblnk-utils
  libglib2.0-bin gsettings-desktop-schemas dbus-daemon fonts-dejavu-core fonts-dejavu-extra fonts-liberation
  # tests: the desktops' own wallpaper mechanisms, run for real; the installed program's files
  mate-desktop-common cinnamon-desktop-data xfconf libxfconf-0-3 pcmanfm-qt pcmanfm sway swaybg
  enlightenment libeet-bin
  nodejs python3
  python3-gi
  desktop-file-utils man-db groff-base
  # tests: several monitors, as a headless sway's outputs and its Xwayland's RandR outputs
  xwayland grim
  # packages: made, checked and installed by the tests
  dpkg-dev lintian appstream systemd
  # packages: the Windows installer's maker
  nsis
  # benchmarks
  time libjpeg-turbo-progs libxdamage-dev
  # the icons, rendered from their one drawing by scripts/make_icons.sh
  librsvg2-bin
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
