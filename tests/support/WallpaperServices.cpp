/*
 * Runs a Python program on a private bus in place of a desktop service and reads back over D-Bus
 * what it was asked. The kind picks the bus name, the object path and the class that answers, and
 * the mode shapes the answers. The name and path helpers repeat the choice at the end of the
 * script, so the two must change together. The record is a list inside the Python process, so it
 * can be read only while that process runs.
 */
#include "tests/support/WallpaperServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonDocument>
#include <stdexcept>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

namespace {

// Takes kind and mode from sys.argv and exports its object before it claims the bus name, so a
// client that sees the name finds the object. plain tests dbus.Boolean before int, because Boolean
// is a kind of int and would turn into a number. The portal reads the file's path and size before
// it closes the descriptor. It sends Response from a timer, after the handle was returned: sender
// ":1.7" with token "t1" gives a handle ending in "/1_7/t1". In mode "nolockscreen" a missing
// set-on is refused too. SetProperty is only recorded, so later reads still give the first values.
const char* const kProgram = R"PY(
import json, os, sys
import dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
kind, mode = sys.argv[1], sys.argv[2]
bus = dbus.SessionBus()
calls = []

def plain(v):
    if isinstance(v, dbus.Boolean): return bool(v)
    if isinstance(v, (dbus.Dictionary, dict)): return {str(k): plain(x) for k, x in v.items()}
    if isinstance(v, (dbus.Array, list)): return [plain(x) for x in v]
    if isinstance(v, int): return int(v)
    if isinstance(v, float): return float(v)
    return str(v)

class Recorded(dbus.service.Object):
    @dbus.service.method('com.quorvel.Test.Recorder', in_signature='', out_signature='s')
    def Calls(self):
        return json.dumps(calls)

class Request(dbus.service.Object):
    @dbus.service.signal('org.freedesktop.portal.Request', signature='ua{sv}')
    def Response(self, code, results):
        pass

class Portal(Recorded):
    @dbus.service.method('org.freedesktop.DBus.Properties', in_signature='ss', out_signature='v')
    def Get(self, interface, prop):
        if mode != 'nointerface' and interface == 'org.freedesktop.portal.Wallpaper' and prop == 'version':
            return dbus.UInt32(1, variant_level=1)
        raise dbus.exceptions.DBusException('No such interface', name='org.freedesktop.DBus.Error.InvalidArgs')

    @dbus.service.method('org.freedesktop.portal.Wallpaper', in_signature='sha{sv}', out_signature='o',
                         sender_keyword='sender')
    def SetWallpaperFile(self, parent, fd, options, sender=None):
        if mode == 'nointerface':
            raise dbus.exceptions.DBusException('No such interface', name='org.freedesktop.DBus.Error.UnknownMethod')
        n = fd.take()
        path = os.readlink('/proc/self/fd/%d' % n)
        size = os.fstat(n).st_size
        os.close(n)
        calls.append({'method': 'SetWallpaperFile', 'parent': str(parent), 'file': path, 'size': size,
                      'options': plain(options)})
        token = str(options.get('handle_token', 'none'))
        handle = '/org/freedesktop/portal/desktop/request/%s/%s' % (sender[1:].replace('.', '_'), token)
        request = Request(bus, handle)
        code = 0
        if mode == 'refuse' or (mode == 'nolockscreen' and str(options.get('set-on', '')) != 'background'):
            code = 2
        if mode != 'silent':
            def answer():
                request.Response(dbus.UInt32(code), dbus.Dictionary({}, signature='sv'))
                return False
            GLib.timeout_add(20, answer)
        return dbus.ObjectPath(handle)

class Shell(Recorded):
    @dbus.service.method('org.kde.PlasmaShell', in_signature='s', out_signature='')
    def evaluateScript(self, script):
        calls.append({'method': 'evaluateScript', 'script': str(script)})
        if mode == 'locked':
            raise dbus.exceptions.DBusException('Widgets are locked', name='org.kde.PlasmaShell.Error')

backdrop = {}
if mode != 'empty':
    for monitor, workspaces in (('monitorHDMI-1', 2), ('monitoreDP-1', 1)):
        for w in range(workspaces):
            base = '/backdrop/screen0/%s/workspace%d/' % (monitor, w)
            backdrop[base + 'last-image'] = dbus.String('/usr/share/backgrounds/old.png', variant_level=1)
            backdrop[base + 'image-style'] = dbus.Int32(1, variant_level=1)
            backdrop[base + 'color-style'] = dbus.Int32(0, variant_level=1)

class Xfconf(Recorded):
    @dbus.service.method('org.xfce.Xfconf', in_signature='ss', out_signature='a{sv}')
    def GetAllProperties(self, channel, base):
        calls.append({'method': 'GetAllProperties', 'channel': str(channel), 'base': str(base)})
        if str(channel) != 'xfce4-desktop':
            return dbus.Dictionary({}, signature='sv')
        return dbus.Dictionary({k: v for k, v in backdrop.items() if k.startswith(str(base))}, signature='sv')

    @dbus.service.method('org.xfce.Xfconf', in_signature='ssv', out_signature='')
    def SetProperty(self, channel, prop, value):
        calls.append({'method': 'SetProperty', 'channel': str(channel), 'property': str(prop),
                      'value': plain(value), 'type': type(value).__name__})

if kind == 'portal':
    name, path, cls = 'org.freedesktop.portal.Desktop', '/org/freedesktop/portal/desktop', Portal
elif kind == 'plasma':
    name, path, cls = 'org.kde.plasmashell', '/PlasmaShell', Shell
else:
    name, path, cls = 'org.xfce.Xfconf', '/org/xfce/Xfconf', Xfconf
service = cls(bus, path)
owned = dbus.service.BusName(name, bus)
GLib.MainLoop().run()
)PY";

// A kind other than the two named here falls to Xfconf, as in the script's last branch, so a
// misspelt kind gives no error.
QString BusNameOf(const QString& kind) {
    if (kind == QLatin1String("portal")) return QStringLiteral("org.freedesktop.portal.Desktop");
    if (kind == QLatin1String("plasma")) return QStringLiteral("org.kde.plasmashell");
    return QStringLiteral("org.xfce.Xfconf");
}

// This is also where the recorder is found, since each service class inherits Calls and exports
// one object.
QString PathOf(const QString& kind) {
    if (kind == QLatin1String("portal")) return QStringLiteral("/org/freedesktop/portal/desktop");
    if (kind == QLatin1String("plasma")) return QStringLiteral("/PlasmaShell");
    return QStringLiteral("/org/xfce/Xfconf");
}

} // namespace

// The bus name is worked out in the initializer list because StartService needs it in the body.
// The mode is passed on unchecked, and one the script does not know behaves like "accept".
WallpaperService::WallpaperService(PrivateBus& bus, const QString& kind, const QString& mode)
    : busName_(BusNameOf(kind)) {
    bus.StartService(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromUtf8(kProgram), kind, mode}, busName_);
    path_ = PathOf(kind);
}

QJsonArray WallpaperService::Calls() const {
    // The question goes over the process's session bus connection, so that connection has to lead
    // to the bus the service was started on. Asking does not add to the record, but reads through
    // GetAllProperties do appear in it.
    QDBusMessage call = QDBusMessage::createMethodCall(busName_, path_, QStringLiteral("com.quorvel.Test.Recorder"),
                                                       QStringLiteral("Calls"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    // A service that is gone must not look like one that was asked nothing, so a failed call
    // throws instead of giving an empty array.
    if (reply.type() != QDBusMessage::ReplyMessage) throw std::runtime_error("the test service gave no calls");
    // The reply is a single string that holds the JSON list. Text that does not parse would come
    // out as an empty array.
    return QJsonDocument::fromJson(reply.arguments().value(0).toString().toUtf8()).array();
}

} // namespace Brightmere::Test
