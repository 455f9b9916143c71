/*
 * Reads the network state from NetworkManager with blocking calls on the D-Bus system bus and maps
 * its raw numbers to ConnectionProfile values. Every request goes through Call, which sorts
 * failures into NoService and IOException. ReadInternet follows object paths from the manager to
 * the primary active connection and on to its first device; ReadConnectionProfiles starts with
 * that result and adds the saved connections. Both public reads turn NoService into an empty
 * result, so that the caller can use another source, while an IOException from a required call
 * leaves them.
 */
#include "platform/Network/internal/NetworkManagerClient.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMap>
#include <QVariantMap>

#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Platform::Network {

namespace {

using NmSettings = QMap<QString, QVariantMap>;

const QString kService = QString::fromLatin1(NetworkManagerClient::Service);
const QString kModemService = QString::fromLatin1(NetworkManagerClient::ModemService);
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kActive = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kAccessPoint = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kSettings = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString kSettingsConnection = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString kModem3gpp = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");

// A local service answers at once; a hung one must not stall every download
// for the bus's default 25 s.
constexpr int kCallTimeoutMs = 3000;

// Numbers from NetworkManager's D-Bus enumerations, compared with the raw property values.
constexpr quint32 kDeviceTypeWifi = 2;
constexpr quint32 kDeviceTypeModem = 8;
constexpr quint32 kActiveConnectionActivated = 2;

// Thrown when the service or the bus is not there. It is unrelated to IOException on purpose of
// the handlers below: a catch of IOException lets it pass up to the public reads.
struct NoService {};

// A time-out is not among these names, so a service that hangs surfaces as an IOException and not
// as an absent one.
bool IsAbsence(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected");
}

// Calls a method; NoService when the service is not on the bus, IOException
// for any other failure.
QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) throw NoService{};
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Block waits without running an event loop, so no other handler of this thread runs in the
    // middle of a read.
    QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return reply;
    if (IsAbsence(reply)) throw NoService{};
    throw IOException(QStringLiteral("%1 %2.%3 on %4 failed: %5 %6")
                          .arg(service, interface, method, path, reply.errorName(), reply.errorMessage()));
}

// One call brings all properties of the interface, so values taken from the map belong to the same
// reply. A reply without arguments gives an empty map.
QVariantMap GetAll(const QString& service, const QString& path, const QString& interface) {
    QDBusMessage reply = Call(service, path, kProperties, QStringLiteral("GetAll"), {interface});
    return qdbus_cast<QVariantMap>(reply.arguments().value(0));
}

// The value arrives wrapped in a D-Bus variant, which is removed here. A reply without arguments
// gives an invalid QVariant.
QVariant Get(const QString& service, const QString& path, const QString& interface, const QString& name) {
    QDBusMessage reply = Call(service, path, kProperties, QStringLiteral("Get"), {interface, name});
    return qdbus_cast<QDBusVariant>(reply.arguments().value(0)).variant();
}

// D-Bus has no empty object path, so "/" stands for "no object". It becomes an empty string here,
// which callers test with isEmpty().
QString PathOf(const QVariant& value) {
    const QString path = value.value<QDBusObjectPath>().path();
    return path == QLatin1String("/") ? QString() : path;
}

QList<QString> PathsOf(const QVariant& value) {
    QList<QDBusObjectPath> paths;
    // The array may arrive still marshalled, as a QDBusArgument, or already converted to a typed
    // list; both forms are taken.
    if (value.canConvert<QDBusArgument>()) value.value<QDBusArgument>() >> paths;
    else paths = value.value<QList<QDBusObjectPath>>();
    QList<QString> result;
    for (const auto& p : paths)
        if (!p.path().isEmpty() && p.path() != QLatin1String("/")) result << p.path();
    return result;
}

// The same type names appear in an active connection's Type and in a saved connection's "type", so
// both reads use these two tests.
bool IsWwanType(const QString& type) { return type == QLatin1String("gsm") || type == QLatin1String("cdma"); }
bool IsWlanType(const QString& type) { return type == QLatin1String("802-11-wireless"); }

// The active connection NetworkManager routes internet traffic through. Old
// releases have no PrimaryConnection: there the default-route connection counts.
QString PrimaryConnection(const QVariantMap& manager) {
    // The test is for the key, not for its value: a PrimaryConnection of "/" means offline and
    // must not start the search below.
    if (manager.contains(QStringLiteral("PrimaryConnection")))
        return PathOf(manager.value(QStringLiteral("PrimaryConnection")));
    for (const QString& path : PathsOf(manager.value(QStringLiteral("ActiveConnections")))) {
        QVariantMap active = GetAll(kService, path, kActive);
        const bool isDefault =
            active.value(QStringLiteral("Default")).toBool() || active.value(QStringLiteral("Default6")).toBool();
        // A default connection that is still being set up does not count yet.
        if (isDefault && active.value(QStringLiteral("State")).toUInt() == kActiveConnectionActivated) return path;
    }
    return {};
}

// ModemManager knows whether a modem roams; NetworkManager does not. A modem
// ModemManager cannot describe counts as not roaming.
bool ModemRoams(const QString& modemPath) {
    // For a modem, the device's Udi is its ModemManager object path, such as
    // "/org/freedesktop/ModemManager1/Modem/0". Any other text cannot be asked about there.
    if (!modemPath.startsWith(QLatin1String("/org/freedesktop/ModemManager1/"))) return false;
    // Everything is caught, NoService included: if a missing ModemManager let it escape, the
    // public reads would take NetworkManager itself for absent.
    try {
        QVariant state = Get(kModemService, modemPath, kModem3gpp, QStringLiteral("RegistrationState"));
        return NetworkManagerClient::IsRoamingRegistration(state.toUInt());
    } catch (...) {
        return false;
    }
}

// The signal of the access point a Wi-Fi connection uses; none once it is gone.
std::optional<std::uint8_t> AccessPointBars(const QString& accessPoint) {
    if (accessPoint.isEmpty()) return std::nullopt;
    try {
        QVariant strength = Get(kService, accessPoint, kAccessPoint, QStringLiteral("Strength"));
        // An invalid value would convert to 0 and look like a real reading of no bars.
        if (!strength.isValid()) return std::nullopt;
        return NetworkManagerClient::SignalBarsFrom(strength.toUInt());
    } catch (const IOException&) {
        return std::nullopt;
    }
}

// With no internet connection both members stay empty. ReadConnectionProfiles uses settingsPath to
// recognise the saved connection it has already listed.
struct Internet {
    std::optional<ConnectionProfile> profile;
    QString settingsPath; // the saved connection behind it
};

Internet ReadInternet() {
    const QVariantMap manager = GetAll(kService, kManagerPath, kManager);
    const QString primary = PrimaryConnection(manager);
    if (primary.isEmpty()) return {};

    const QVariantMap active = GetAll(kService, primary, kActive);
    const QString type = active.value(QStringLiteral("Type")).toString();
    const QList<QString> devices = PathsOf(active.value(QStringLiteral("Devices")));
    QVariantMap device;
    // Only the first device is looked at. Without one the map stays empty and deviceType is 0,
    // which matches neither Wi-Fi nor modem.
    if (!devices.isEmpty()) device = GetAll(kService, devices.front(), kDevice);
    const quint32 deviceType = device.value(QStringLiteral("DeviceType")).toUInt();

    ConnectionProfile profile;
    profile.ProfileName = active.value(QStringLiteral("Id")).toString();
    if (!profile.ProfileName.isEmpty()) profile.NetworkNames << profile.ProfileName;
    // Either sign is enough, so a connection whose type names neither kind is still classed by the
    // device that carries it.
    profile.IsWwanConnectionProfile = IsWwanType(type) || deviceType == kDeviceTypeModem;
    profile.IsWlanConnectionProfile = IsWlanType(type) || deviceType == kDeviceTypeWifi;
    profile.ConnectivityLevel = NetworkManagerClient::LevelFrom(manager.value(QStringLiteral("State")).toUInt(),
                                                                manager.value(QStringLiteral("Connectivity")).toUInt());

    // The manager tells the metered state of its primary connection since 1.2;
    // before that only the device does.
    QVariant metered = manager.value(QStringLiteral("Metered"));
    // If neither object has the property, the invalid value converts to 0 and the cost type
    // becomes Unknown.
    if (!metered.isValid()) metered = device.value(QStringLiteral("Metered"));
    ConnectionCost cost;
    cost.CostType = NetworkManagerClient::CostTypeFrom(metered.toUInt());
    // Asked for cellular connections only, which spares the others a call to a second service.
    if (profile.IsWwanConnectionProfile) cost.Roaming = ModemRoams(device.value(QStringLiteral("Udi")).toString());
    profile.Cost = cost;

    // For Wi-Fi, SpecificObject is the access point in use; "/" becomes an empty path and so gives
    // no bars.
    if (profile.IsWlanConnectionProfile)
        profile.SignalBars = AccessPointBars(PathOf(active.value(QStringLiteral("SpecificObject"))));
    return {std::move(profile), PathOf(active.value(QStringLiteral("Connection")))};
}

} // namespace

NetworkManagerClient::InternetRead NetworkManagerClient::ReadInternetProfile() {
    try {
        // Offline gives a present result with no profile, which differs from the empty result for
        // an absent service.
        return {true, ReadInternet().profile};
    } catch (const NoService&) {
        return {};
    }
}

NetworkManagerClient::ProfilesRead NetworkManagerClient::ReadConnectionProfiles() {
    // Makes the nested settings map known to Qt D-Bus before a GetSettings reply is converted to
    // it. Being a static local, it runs once, even with several threads reading.
    static const QMetaType registered = qDBusRegisterMetaType<NmSettings>();
    Q_UNUSED(registered);
    try {
        ProfilesRead read{true, {}};
        Internet internet = ReadInternet();
        // Added before the saved ones, which keeps the internet connection at the front of the
        // list.
        if (internet.profile) read.profiles.push_back(*internet.profile);

        QDBusMessage reply = Call(kService, kSettingsPath, kSettings, QStringLiteral("ListConnections"));
        for (const QString& path : PathsOf(reply.arguments().value(0))) {
            // Already listed as the internet connection. When offline, settingsPath is empty and
            // matches nothing, since PathsOf drops empty paths.
            if (path == internet.settingsPath) continue;
            NmSettings settings;
            try {
                QDBusMessage answer = Call(kService, path, kSettingsConnection, QStringLiteral("GetSettings"));
                settings = qdbus_cast<NmSettings>(answer.arguments().value(0));
            } catch (const IOException&) {
                continue; // removed since it was listed
            }
            const QVariantMap connection = settings.value(QStringLiteral("connection"));
            const QString type = connection.value(QStringLiteral("type")).toString();
            // Only name and kind are filled in. The level stays None and the cost empty, even if
            // the connection is active beside the primary one.
            ConnectionProfile profile;
            profile.ProfileName = connection.value(QStringLiteral("id")).toString();
            if (!profile.ProfileName.isEmpty()) profile.NetworkNames << profile.ProfileName;
            profile.IsWwanConnectionProfile = IsWwanType(type);
            profile.IsWlanConnectionProfile = IsWlanType(type);
            read.profiles.push_back(std::move(profile));
        }
        return read;
    } catch (const NoService&) {
        return {};
    }
}

// State is judged first, then connectivity, then state again if connectivity gave no verdict.
// State 20 with connectivity 4 is None; state 70 with connectivity 2 is ConstrainedInternetAccess;
// state 70 with connectivity 0 is InternetAccess.
NetworkConnectivityLevel NetworkManagerClient::LevelFrom(quint32 state, quint32 connectivity) {
    switch (state) {
    case 10: // asleep
    case 20: // disconnected
    case 30: // disconnecting
    case 40: // connecting
        return NetworkConnectivityLevel::None;
    default: break;
    }
    switch (connectivity) {
    case 4: return NetworkConnectivityLevel::InternetAccess;            // full
    case 2: return NetworkConnectivityLevel::ConstrainedInternetAccess; // portal
    case 1:                                                             // none
    case 3:                                                             // limited
        return NetworkConnectivityLevel::LocalAccess;
    default: break;
    }
    // Connectivity checks are off: the global state is all there is.
    switch (state) {
    case 70: return NetworkConnectivityLevel::InternetAccess; // connected, global
    case 50:                                                  // connected, local
    case 60:                                                  // connected, site
        return NetworkConnectivityLevel::LocalAccess;
    default: return NetworkConnectivityLevel::None;
    }
}

// A guess counts as much as a definite answer. Zero, which a missing property also converts to,
// and unlisted numbers give Unknown; Fixed is never returned.
NetworkCostType NetworkManagerClient::CostTypeFrom(quint32 metered) {
    switch (metered) {
    case 1: // yes
    case 3: // guessed yes (cellular, a phone's hotspot)
        return NetworkCostType::Variable;
    case 2: // no
    case 4: // guessed no
        return NetworkCostType::Unrestricted;
    default: return NetworkCostType::Unknown;
    }
}

// Maps a percentage to bars, rounding up so that any signal shows at least one: 0 gives 0, 1 to 20
// give 1, 21 gives 2, and 81 to 100 give 5. The cap holds larger values at 5.
std::uint8_t NetworkManagerClient::SignalBarsFrom(quint32 strength) {
    return static_cast<std::uint8_t>(std::min<quint32>((strength + 19) / 20, 5));
}

// Zero, which ModemRoams passes when the reply held no value, counts as not roaming.
bool NetworkManagerClient::IsRoamingRegistration(quint32 registrationState) {
    // roaming, roaming for SMS only, roaming with CSFB not preferred
    return registrationState == 5 || registrationState == 7 || registrationState == 10;
}

} // namespace Quorvel::BrightmereApp::Platform::Network
