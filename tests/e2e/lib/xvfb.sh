#!/usr/bin/env bash
# Starts or stops the X server that the end-to-end tests of one build share.
#   xvfb.sh start STATE_DIR DISPLAY_NUMBER
#   xvfb.sh stop STATE_DIR
# -noreset keeps the root window's background after the client that set it has gone.
set -euo pipefail
action=$1 state=$2
mkdir -p "$state"
case "$action" in
  start)
    number=$3
    if [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then exit 0; fi
    rm -f "/tmp/.X${number}-lock" "/tmp/.X11-unix/X${number}"
    Xvfb ":$number" -screen 0 1024x768x24 -noreset -nolisten tcp >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
      if xdpyinfo -display ":$number" >/dev/null 2>&1; then exit 0; fi
      sleep 0.1
    done
    echo "Xvfb :$number did not start" >&2
    cat "$state/xvfb.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid"
    fi
    ;;
esac
