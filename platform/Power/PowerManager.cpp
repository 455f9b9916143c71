/*
 * Collects battery, mains and energy-saver state from D-Bus services on the system bus into one
 * PowerState. Read starts from the struct's defaults and overwrites a field only when the service
 * behind it answers, so a failed call shows up as a default value and not as an error. Properties
 * does the property reads, FindBattery picks the device and ActiveProfile the power profile. The
 * calls block the calling thread one after another, and no reading is kept for the next.
 */
#include "platform/Power/PowerManager.h"
#include "platform/EnumName.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>
#include <cmath>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::Power {

namespace {
// The limit holds for one call, not for a whole reading: the waits of successive calls add up.
constexpr int kCallTimeoutMs = 5000;
const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");

// UPower's device types and states.
constexpr uint kTypeBattery = 2;
// Unscoped and based on uint, so the switch in Read can compare them with toUInt() directly.
// BatteryStatus is a scoped enum, so its own Charging and Discharging do not clash with these.
enum : uint {
    Unknown = 0,
    Charging = 1,
    Discharging = 2,
    Empty = 3,
    FullyCharged = 4,
    PendingCharge = 5,
    PendingDischarge = 6
};

// Fetches all properties of one interface in a single round trip. An error reply, a time-out and
// an absent service all end as nullopt.
std::optional<QVariantMap> Properties(const QString& service, const QString& path, const QString& interface) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("GetAll"));
    call.setArguments({interface});
    QDBusReply<QVariantMap> reply = QDBusConnection::systemBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) return std::nullopt;
    return reply.value();
}

// A missing Type reads as 0 and a missing IsPresent as false, so either rules the device out,
// while a missing PowerSupply counts as true. A wireless mouse's battery reports PowerSupply false
// and is passed over.
bool IsBattery(const QVariantMap& device) {
    return device.value(QStringLiteral("Type")).toUInt() == kTypeBattery &&
           device.value(QStringLiteral("IsPresent")).toBool() &&
           device.value(QStringLiteral("PowerSupply"), true).toBool();
}

// The battery that powers the machine: UPower's combined display device, else
// the first system battery it lists.
std::optional<QVariantMap> FindBattery() {
    auto display = Properties(kUPower, kUPowerPath + QStringLiteral("/devices/DisplayDevice"), kDeviceInterface);
    if (display && IsBattery(*display)) return display;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kUPower, kUPowerPath, kUPower, QStringLiteral("EnumerateDevices"));
    QDBusReply<QList<QDBusObjectPath>> devices = QDBusConnection::systemBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (!devices.isValid()) return std::nullopt;
    for (const auto& path : devices.value()) {
        auto device = Properties(kUPower, path.path(), kDeviceInterface);
        // A device that went away after the listing yields nullopt and is skipped.
        if (device && IsBattery(*device)) return device;
    }
    return std::nullopt;
}

// A service that answers without the property gives an empty name, which Read takes as Off;
// nullopt leaves EnergySaver at Disabled.
std::optional<QString> ActiveProfile() {
    // power-profiles-daemon, under its old name and under UPower's.
    if (auto p = Properties(QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                            QStringLiteral("net.hadess.PowerProfiles")))
        return p->value(QStringLiteral("ActiveProfile")).toString();
    if (auto p = Properties(QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
                            QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
                            QStringLiteral("org.freedesktop.UPower.PowerProfiles")))
        return p->value(QStringLiteral("ActiveProfile")).toString();
    return std::nullopt;
}
} // namespace

QString ToString(BatteryStatus value) { return Platform::EnumName(value); }

QString ToString(EnergySaverStatus value) { return Platform::EnumName(value); }

QString ToString(PowerSupplyStatus value) { return Platform::EnumName(value); }

PowerState PowerManager::Read() {
    PowerState state;
    if (QDBusConnection::systemBus().isConnected()) {
        if (auto upower = Properties(kUPower, kUPowerPath, kUPower)) {
            // A missing OnBattery reads as false and therefore counts as mains.
            state.PowerSupply = upower->value(QStringLiteral("OnBattery")).toBool() ? PowerSupplyStatus::NotPresent
                                                                                    : PowerSupplyStatus::Adequate;
            if (auto battery = FindBattery()) {
                switch (battery->value(QStringLiteral("State")).toUInt()) {
                case Charging:
                case PendingCharge: state.Battery = BatteryStatus::Charging; break;
                case Discharging:
                case PendingDischarge:
                case Empty: state.Battery = BatteryStatus::Discharging; break;
                default: state.Battery = BatteryStatus::Idle; break;
                }
                double percent = battery->value(QStringLiteral("Percentage")).toDouble();
                // Rounded first, then clamped: 79.6 gives 80, and 100.4 gives 100.
                state.RemainingChargePercent = std::clamp(int(std::lround(percent)), 0, 100);
                // A negative time is raised to 0, the value that stands for not known.
                if (state.Battery == BatteryStatus::Discharging)
                    state.RemainingDischargeTime = std::chrono::seconds(
                        std::max<qint64>(0, battery->value(QStringLiteral("TimeToEmpty")).toLongLong()));
            }
        }
        // Outside the UPower branch, so the profile is read even when UPower does not answer.
        if (auto profile = ActiveProfile())
            state.EnergySaver =
                *profile == QStringLiteral("power-saver") ? EnergySaverStatus::On : EnergySaverStatus::Off;
    }
    return state;
}

} // namespace Quorvel::BrightmereApp::Platform::Power
