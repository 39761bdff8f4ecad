#!/usr/bin/env bash
# Makes the Wine prefix that the Windows tests of one run share (its first start takes a while).
#   wine_prefix.sh start | stop      with WINEPREFIX and DISPLAY set
set -euo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case "$1" in
  start)
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    ;;
esac
