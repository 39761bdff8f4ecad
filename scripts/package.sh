#!/usr/bin/env bash
# Builds the release programs and makes the packages in dist/: a Debian package and a .tar.gz for
# Linux, a .zip for Windows. The version is the project's, from the top CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
for preset in linux-release windows-release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done

rm -rf dist
mkdir dist
(cd build/linux-release && cpack -B "$PWD/../../dist" >/dev/null)
(cd build/windows-release && cpack -B "$PWD/../../dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls -l dist
