#!/usr/bin/env bash
# Sets up the machine, builds the Linux program and starts it with the given arguments
# (none: the main window; AUTO: the next wallpaper; a path: that picture).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release -j "$(nproc)" >/dev/null
exec build/linux-release/app/dorvane "$@"
