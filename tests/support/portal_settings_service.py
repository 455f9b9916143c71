#!/usr/bin/python3
"""A stand-in for the desktop portal's settings (org.freedesktop.portal.Settings) on a test's bus.

Usage: portal_settings_service.py '[["org.freedesktop.appearance", "color-scheme", "u", 1], ...]'
Read answers the way version 1 portals do (the value wrapped in two variants), ReadOne and
ReadAll as later ones do. The test changes a value through com.quorvel.Test.PortalSettings.Change
(namespace, key, value), which emits SettingChanged as the portal does.
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

SETTINGS = "org.freedesktop.portal.Settings"
CONTROL = "com.quorvel.Test.PortalSettings"
TYPES = {"u": dbus.UInt32, "b": dbus.Boolean, "s": dbus.String, "i": dbus.Int32}


class Settings(dbus.service.Object):
    def __init__(self, bus, values):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.values = values

    def lookup(self, namespace, key):
        if (namespace, key) not in self.values:
            raise dbus.exceptions.DBusException("Requested setting not found",
                                                name="org.freedesktop.portal.Error.NotFound")
        return self.values[(namespace, key)]

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        value = self.lookup(namespace, key)
        return type(value)(value, variant_level=2)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, namespace, key):
        return self.lookup(namespace, key)

    @dbus.service.method(SETTINGS, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, namespaces):
        out = {}
        for (namespace, key), value in self.values.items():
            if not namespaces or namespace in namespaces:
                out.setdefault(namespace, {})[key] = value
        return out

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    @dbus.service.method(CONTROL, in_signature="ssv", out_signature="")
    def Change(self, namespace, key, value):
        self.values[(str(namespace), str(key))] = value
        self.SettingChanged(namespace, key, value)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    values = {}
    for namespace, key, kind, value in json.loads(sys.argv[1] if len(sys.argv) > 1 else "[]"):
        values[(namespace, key)] = TYPES[kind](value)
    Settings(bus, values)
    # The name last: a test that waits for it finds the object there.
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
