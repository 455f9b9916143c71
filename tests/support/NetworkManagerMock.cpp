/*
 * Runs dbusmock services on the bus and moves them between network states through blocking D-Bus
 * calls. Offline, Wired, WiFi and Cellular all begin by taking down the active connection; the
 * last three then create what they need, activate it, and set metering, global state and primary
 * connection. The object paths the mock returns are kept in members, so devices and most saved
 * connections are made once and used again. An error reply to any of these calls is thrown as an
 * exception, so a scenario stops at the step that failed.
 */
#include "tests/support/NetworkManagerMock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QUuid>
#include <stdexcept>

#include "tests/support/PrivateBus.h"

namespace Brightmere::Test {

namespace {
using NmSettings = QMap<QString, QVariantMap>;

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
// The template's own methods, such as AddEthernetDevice, are called on this object, while the
// manager's properties live at kManagerPath.
const QString kMain = QStringLiteral("/org/freedesktop");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kMockIface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kModemService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kModemPath = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
const QString kModem3gpp = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");

// Blocks until the reply arrives and returns its first value, or an invalid QVariant when the
// method returns nothing. An error reply throws with the method, path and message.
QVariant Call(const QString& service, const QString& path, const QString& interface, const QString& method,
              const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    QDBusMessage reply = QDBusConnection::systemBus().call(message);
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(
            (method + QStringLiteral(" on ") + path + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    return reply.arguments().value(0);
}

// Wraps the value so that it travels as a D-Bus variant, which property setters expect, and not as
// its bare type.
QVariant Variant(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }
// Marks the string as a D-Bus object path; a plain QString would be sent with the string type.
QVariant Path(const QString& path) { return QVariant::fromValue(QDBusObjectPath(path)); }
} // namespace

NetworkManagerMock::NetworkManagerMock(PrivateBus& bus, bool currentRelease)
    : bus_(bus), currentRelease_(currentRelease) {
    // Qt can only marshal the nested settings map once its type is registered, and SaveConnection
    // sends one.
    qDBusRegisterMetaType<NmSettings>();
    // Started here rather than with StartTemplate: the mock logs every call to
    // its standard output, which nobody drains during a test's blocking calls;
    // once that pipe is full the mock stops answering.
    bus_.StartService(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                       QStringLiteral("--template"), QStringLiteral("networkmanager"), QStringLiteral("-l"),
                       QStringLiteral("/dev/null")},
                      kService);
    if (currentRelease_) {
        // The two properties must exist before SetMetered or SetPrimaryConnection can set them,
        // hence before the Offline call below. "/" is the path that stands for no connection.
        Mock(kManagerPath, QStringLiteral("AddProperty"),
             {kManager, QStringLiteral("PrimaryConnection"), Variant(Path("/"))});
        Mock(kManagerPath, QStringLiteral("AddProperty"),
             {kManager, QStringLiteral("Metered"), Variant(MeteredUnknown)});
    }
    Offline();
}

QVariant NetworkManagerMock::Mock(const QString& path, const QString& method, const QVariantList& arguments) {
    return Call(kService, path, kMockIface, method, arguments);
}

void NetworkManagerMock::SetProperty(const QString& path, const QString& interface, const QString& name,
                                     const QVariant& value) {
    Mock(kMain, QStringLiteral("SetProperty"), {path, interface, name, Variant(value)});
}

// Connectivity goes first, so it already has its new value when the global state changes.
void NetworkManagerMock::SetGlobal(quint32 state, quint32 connectivity) {
    Mock(kMain, QStringLiteral("SetConnectivity"), {connectivity});
    Mock(kMain, QStringLiteral("SetGlobalConnectionState"), {state});
}

// Does nothing when an old release is imitated, as the property was never added.
// SetPrimaryConnection keeps the same rule.
void NetworkManagerMock::SetMetered(quint32 metered) {
    if (currentRelease_) SetProperty(kManagerPath, kManager, QStringLiteral("Metered"), metered);
}

void NetworkManagerMock::SetPrimaryConnection(const QString& path) {
    if (currentRelease_) SetProperty(kManagerPath, kManager, QStringLiteral("PrimaryConnection"), Path(path));
}

void NetworkManagerMock::Deactivate() {
    if (active_.isEmpty()) return;
    // The primary connection is reset first, so it never names an object that has already been
    // removed.
    SetPrimaryConnection(QStringLiteral("/"));
    Mock(kMain, QStringLiteral("RemoveActiveConnection"), {activeDevice_, active_});
    // An empty active_ means nothing is active and makes a second call return at once.
    active_.clear();
    activeDevice_.clear();
}

// Records the new active connection and its device, both of which Deactivate needs to remove it.
// The running counter gives each activation a name of its own.
QString NetworkManagerMock::Activate(const QString& device, const QString& connection, const QString& specific) {
    active_ = Mock(kMain, QStringLiteral("AddActiveConnection"),
                   {QStringList{device}, connection, specific, QStringLiteral("ac%1").arg(++counter_), 2u})
                  .toString();
    activeDevice_ = device;
    return active_;
}

// Goes through NetworkManager's regular Settings interface, not the mock's. A fresh UUID each time
// keeps two connections with the same id and type apart.
QString NetworkManagerMock::SaveConnection(const QString& id, const QString& type) {
    NmSettings settings;
    settings[QStringLiteral("connection")] = QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("type"), type},
        {QStringLiteral("uuid"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
    };
    return Call(kService, QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                QStringLiteral("org.freedesktop.NetworkManager.Settings"), QStringLiteral("AddConnection"),
                {QVariant::fromValue(settings)})
        .value<QDBusObjectPath>()
        .path();
}

void NetworkManagerMock::Offline() {
    Deactivate();
    SetMetered(MeteredUnknown);
    SetGlobal(StateDisconnected, ConnectivityNone);
}

// Even a change from wired to wired takes the old connection down, so each call yields a new
// active connection on the same device and saved connection.
void NetworkManagerMock::Wired(quint32 metered) {
    Deactivate();
    if (ethernet_.isEmpty())
        ethernet_ =
            Mock(kMain, QStringLiteral("AddEthernetDevice"), {QStringLiteral("eth0"), QStringLiteral("eth0"), 100})
                .toString();
    if (wiredConnection_.isEmpty())
        wiredConnection_ = SaveConnection(QStringLiteral("Wired connection 1"), QStringLiteral("802-3-ethernet"));
    Activate(ethernet_, wiredConnection_, QStringLiteral("/"));
    SetMetered(metered);
    SetGlobal(StateGlobal, ConnectivityFull);
    // Comes after Activate, which is what puts the new path into active_.
    SetPrimaryConnection(active_);
}

void NetworkManagerMock::WiFi(const QString& ssid, quint8 strength, quint32 metered) {
    Deactivate();
    if (wifi_.isEmpty())
        wifi_ = Mock(kMain, QStringLiteral("AddWiFiDevice"), {QStringLiteral("wlan0"), QStringLiteral("wlan0"), 100})
                    .toString();
    // The counter is shared with Activate. On a fresh mock the first call uses 1 for "ap1",
    // "wifi1" and an address ending in 01, then activates "ac2"; the next WiFi call gets 3. Access
    // point and saved connection are thus new on each call, while the device is kept.
    const int n = ++counter_;
    const QString ap = Mock(kMain, QStringLiteral("AddAccessPoint"),
                            {wifi_, QStringLiteral("ap%1").arg(n), ssid,
                             QStringLiteral("00:11:22:33:44:%1").arg(n, 2, 10, QLatin1Char('0')), 2u, 2437u, 54000u,
                             QVariant::fromValue(uchar(strength)), 0u})
                           .toString();
    const QString connection =
        Mock(kMain, QStringLiteral("AddWiFiConnection"), {wifi_, QStringLiteral("wifi%1").arg(n), ssid, QString()})
            .toString();
    Activate(wifi_, connection, ap);
    SetMetered(metered);
    SetGlobal(StateGlobal, ConnectivityFull);
    SetPrimaryConnection(active_);
}

void NetworkManagerMock::Cellular(quint32 metered, const QString& modem) {
    Deactivate();
    // The device is created as an Ethernet one and then has its DeviceType overwritten. Udi is
    // added here, once, because the Set call below needs it to exist.
    if (wwan_.isEmpty()) {
        wwan_ =
            Mock(kMain, QStringLiteral("AddEthernetDevice"), {QStringLiteral("wwan0"), QStringLiteral("wwan0"), 100})
                .toString();
        Call(kService, wwan_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
             {kDevice, QStringLiteral("DeviceType"), Variant(8u)});
        Mock(wwan_, QStringLiteral("AddProperty"), {kDevice, QStringLiteral("Udi"), Variant(QString())});
    }
    // Set on each call, so the same device can point to another modem, or to none when `modem` is
    // empty.
    Call(kService, wwan_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
         {kDevice, QStringLiteral("Udi"), Variant(modem)});
    if (cellularConnection_.isEmpty())
        cellularConnection_ = SaveConnection(QStringLiteral("Mobile"), QStringLiteral("gsm"));
    Activate(wwan_, cellularConnection_, QStringLiteral("/"));
    SetMetered(metered);
    SetGlobal(StateGlobal, ConnectivityFull);
    SetPrimaryConnection(active_);
}

// Starts a bare mock object without a template, then adds the 3GPP property to it. StartService is
// given the service name to go with the process, and the property is added only after it returns.
QString NetworkManagerMock::StartModem(quint32 registrationState) {
    bus_.StartService(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                       QStringLiteral("-l"), QStringLiteral("/dev/null"), kModemService, kModemPath,
                       QStringLiteral("org.freedesktop.ModemManager1.Modem")},
                      kModemService);
    Call(kModemService, kModemPath, kMockIface, QStringLiteral("AddProperty"),
         {kModem3gpp, QStringLiteral("RegistrationState"), Variant(registrationState)});
    modem_ = kModemPath;
    return modem_;
}

// Needs an earlier StartModem, which fills modem_ and adds the property changed here.
void NetworkManagerMock::SetModemRegistration(quint32 registrationState) {
    Call(kModemService, modem_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
         {kModem3gpp, QStringLiteral("RegistrationState"), Variant(registrationState)});
}

} // namespace Brightmere::Test
