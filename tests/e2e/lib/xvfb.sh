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
    # Another run's server on the display (another checkout's tests) must keep it: taking over its
    # socket would send that run's windows here and ours there.
    # (One that is just stopping gets half a minute to end.)
    owner=$(tr -d ' ' 2>/dev/null <"/tmp/.X${number}-lock" || true)
    deadline=$((SECONDS + 30))
    while [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.2
    done
    if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then
      echo "display :$number is in use by process $owner; configure with another" \
        "-DDORVANE_E2E_DISPLAY" >&2
      exit 1
    fi
    rm -f "/tmp/.X${number}-lock" "/tmp/.X11-unix/X${number}"
    Xvfb ":$number" -screen 0 1024x768x24 -noreset -nolisten tcp >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    # Up to two minutes: a loaded machine can take its time.
    deadline=$((SECONDS + 120))
    until xdpyinfo -display ":$number" >/dev/null 2>&1; do
      if [ "$SECONDS" -ge "$deadline" ] || ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
        echo "Xvfb :$number did not start (it ended, or 120 s passed)" >&2
        cat "$state/xvfb.log" >&2
        exit 1
      fi
      sleep 0.1
    done
    # The server that answers must be ours: one that could not take the display ends at once, and
    # the answer came from the server that holds it, which may go away in the middle of the tests.
    if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X${number}-lock")" != "$(cat "$state/xvfb.pid")" ]; then
      echo "display :$number is answered by another X server; configure with another" \
        "-DDORVANE_E2E_DISPLAY" >&2
      cat "$state/xvfb.log" >&2
      exit 1
    fi
    exit 0
    ;;
  stop)
    if [ -f "$state/xvfb.pid" ]; then
      pid=$(cat "$state/xvfb.pid")
      kill "$pid" 2>/dev/null || true
      # Gone, with its lock file, before the display is free for the next server.
      deadline=$((SECONDS + 60))
      while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
      rm -f "$state/xvfb.pid"
    fi
    ;;
esac
