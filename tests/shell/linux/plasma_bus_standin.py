"""Stands in for the Plasma shell on the session bus for the scripted tests: owns
org.kde.plasmashell, answers evaluateScript and keeps each script it is sent as OUT_DIR/N.js
(1, 2, ...), written whole before it answers. Creates OUT_DIR/ready once it owns the name.
    python3 plasma_bus_standin.py OUT_DIR
"""
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """<node>
  <interface name="org.kde.PlasmaShell">
    <method name="evaluateScript">
      <arg type="s" direction="in"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>"""

out_dir = sys.argv[1]
received = 0


def on_call(connection, sender, path, interface, method, parameters, invocation):
    global received
    received += 1
    with open(os.path.join(out_dir, "%d.js" % received), "w", encoding="utf-8") as f:
        f.write(parameters.unpack()[0])
    invocation.return_value(GLib.Variant("(s)", ("",)))


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection.register_object("/PlasmaShell", node.interfaces[0], on_call, None, None)


def on_name(connection, name):
    open(os.path.join(out_dir, "ready"), "w").close()


Gio.bus_own_name(Gio.BusType.SESSION, "org.kde.plasmashell", Gio.BusNameOwnerFlags.NONE, on_bus,
                 on_name, None)
GLib.MainLoop().run()
