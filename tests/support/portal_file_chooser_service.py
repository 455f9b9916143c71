#!/usr/bin/python3
"""A stand-in for the desktop portal's file chooser (org.freedesktop.portal.FileChooser) on a test's bus.

OpenFile and SaveFile answer as the portal does: the call returns the Request object's path
(named from the caller and its handle_token), then that object emits Response with the answer
the test set through com.quorvel.Test.FileChooser.Answer(response, uris) (0 and no uris until
then). com.quorvel.Test.FileChooser.Requests gives what each call asked, as JSON.
"""
import json

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

CHOOSER = "org.freedesktop.portal.FileChooser"
REQUEST = "org.freedesktop.portal.Request"
CONTROL = "com.quorvel.Test.FileChooser"


def plain(value):
    """A D-Bus value as JSON holds it (bytes as text, without the ending zero)."""
    if isinstance(value, dbus.Array) and value.signature == "y":
        return bytes(value).rstrip(b"\0").decode()
    if isinstance(value, (list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dict):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.UInt32, dbus.Int32, dbus.Byte)):
        return int(value)
    return str(value)


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Chooser(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.answer = (0, [])
        self.requests = []

    def ask(self, method, sender, parent, title, options):
        self.requests.append({"method": method, "parent": str(parent), "title": str(title),
                              "options": plain(options)})
        token = str(options.get("handle_token", "t%d" % len(self.requests)))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        request = Request(self.bus, path)
        response, uris = self.answer
        results = {"uris": dbus.Array(uris, signature="s")} if response == 0 else {}
        # After the call's reply, as the portal answers once the user chose.
        GLib.timeout_add(50, lambda: (request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv")),
                                      request.remove_from_connection(), False)[-1])
        return dbus.ObjectPath(path)

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        return self.ask("OpenFile", sender, parent, title, options)

    @dbus.service.method(CHOOSER, in_signature="ssa{sv}", out_signature="o", sender_keyword="sender")
    def SaveFile(self, parent, title, options, sender=None):
        return self.ask("SaveFile", sender, parent, title, options)

    @dbus.service.method(CONTROL, in_signature="uas", out_signature="")
    def Answer(self, response, uris):
        self.answer = (int(response), [str(u) for u in uris])

    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def Requests(self):
        return json.dumps(self.requests)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Chooser(bus)
    # The name last: a test that waits for it finds the object there.
    name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
    GLib.MainLoop().run()
    del name


if __name__ == "__main__":
    main()
