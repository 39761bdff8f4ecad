#!/usr/bin/env bash
# Builds the release programs and makes the packages in dist/: a Debian package and a .tar.gz for
# Linux (from the build for installation, linux-package), a .zip and an installer for Windows. The
# version is the project's, from the top CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
for preset in linux-package windows-release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

rm -rf dist
mkdir dist
(cd build/linux-package && cpack -B "$PWD/../../dist" >/dev/null)
(cd build/windows-release && cpack -B "$PWD/../../dist" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-release/CMakeCache.txt)
cp "build/windows-release/dorvane-$version-windows-x86_64-setup.exe" dist/
rm -rf dist/_CPack_Packages
ls -l dist
