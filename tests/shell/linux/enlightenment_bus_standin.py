#!/usr/bin/env python3
"""A stand-in for Enlightenment's D-Bus service, for the tests that need a desk grid or failures
the real one (enlightenment_session.sh) does not give: org.enlightenment.wm.service's object
/org/enlightenment/wm/RemoteObject with the two interfaces the program uses, as Enlightenment
0.25's message bus module introspects them:
org.enlightenment.wm.Desktop.GetVirtualCount() -> (ii), the desk grid (COLUMNS x ROWS), and
org.enlightenment.wm.Desktop.Background.Add(zone i, desk_x i, desk_y i, path s). A call of
another signature is refused, as Enlightenment refuses it. With "container", Add takes the form
of E17 and its forks instead, (container i, zone i, desk_x i, desk_y i, path s).

    enlightenment_bus_standin.py LOG COLUMNS ROWS [container]

Each Add is written to LOG as "ZONE DESK_X DESK_Y PATH", one a line; a later Add for the same
place replaces the earlier, as Enlightenment's background list does.
"""
import sys

from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.enlightenment.wm.Desktop">
    <method name="GetVirtualCount">
      <arg type="i" direction="out"/><arg type="i" direction="out"/>
    </method>
  </interface>
  <interface name="org.enlightenment.wm.Desktop.Background">
    <method name="Add">
      CONTAINER<arg type="i" name="zone" direction="in"/>
      <arg type="i" name="desk_x" direction="in"/><arg type="i" name="desk_y" direction="in"/>
      <arg type="s" name="path" direction="in"/>
    </method>
  </interface>
</node>
"""


def main():
    log, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    with_container = sys.argv[4:] == ["container"]
    backgrounds = {}
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACES.replace(
        "CONTAINER", '<arg type="i" name="container" direction="in"/>' if with_container else ""))

    def call(connection, sender, path, interface, method, parameters, invocation):
        if method == "GetVirtualCount":
            invocation.return_value(GLib.Variant("(ii)", (columns, rows)))
            return
        zone, x, y, picture = parameters.unpack()[-4:]
        backgrounds[(zone, x, y)] = picture
        with open(log, "w", encoding="utf-8") as out:
            for (z, dx, dy), p in sorted(backgrounds.items()):
                out.write("%d %d %d %s\n" % (z, dx, dy, p))
        invocation.return_value(None)

    def acquired(connection, name):
        for interface in node.interfaces:
            connection.register_object("/org/enlightenment/wm/RemoteObject", interface, call)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.enlightenment.wm.service",
                     Gio.BusNameOwnerFlags.NONE, acquired, None, None)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
