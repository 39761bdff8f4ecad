# Sourced by the tests that talk to the real xfconfd: start_xfconf_bus starts a private session bus
# (which starts xfconfd on the first call, with the environment of that moment: set
# XDG_CONFIG_HOME first) and stops both when the test ends.

# xfconfd saves the channel when it ends: it must be gone before its folder is removed.
stop_xfconf() {
  local pid
  pid=$(gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetConnectionUnixProcessID org.xfce.Xfconf 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
  kill "$xfconf_bus_pid"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

start_xfconf_bus() {
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS
  xfconf_bus_pid=$(sed -n 2p <<<"$bus")
  e2e_on_exit stop_xfconf
}
