#include "data/Settings/NetworkSettingsContainer.h"

#include "core/Device/Device.h"

namespace Quorvel::BrightmereApp::Data::Containers {

using Platform::SettingsValue;

namespace {
const QString kCellular = QStringLiteral("DoNotUseCellularConnection");
const QString kMetered = QStringLiteral("DoNotUseMeteredConnection");
} // namespace

// The gate reads the restrictions through its permission delegates: make it
// look again now.
void NetworkSettingsContainer::NotifyCore() { Core::Device::NetworkInformation_NetworkStatusChanged(nullptr); }

bool NetworkSettingsContainer::DoNotUseCellularConnection() {
    return GetRoamingCapable<bool>(kCellular, false, &NotifyCore);
}

void NetworkSettingsContainer::SetDoNotUseCellularConnection(bool value) {
    WriteRoamingCapable(kCellular, value, true);
    NotifyCore();
}

bool NetworkSettingsContainer::DoNotUseMeteredConnection() {
    return GetRoamingCapable<bool>(kMetered, true, &NotifyCore);
}

void NetworkSettingsContainer::SetDoNotUseMeteredConnection(bool value) {
    WriteRoamingCapable(kMetered, value, true);
    NotifyCore();
}

void NetworkSettingsContainer::SwitchContextualDataContainer(bool roam) {
    const std::vector<RoamingValue> values = {
        RoamingValue::Boxed(kCellular, [this] { return DoNotUseCellularConnection(); }, &NotifyCore),
        RoamingValue::Boxed(kMetered, [this] { return DoNotUseMeteredConnection(); }, &NotifyCore),
    };
    if (MoveRoamingValues(roam, values)) SendTelemetryData();
}

void NetworkSettingsContainer::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    Core::StringProperties p;
    p.set(QStringLiteral("IsRoamingEnabled"), Platform::BooleanText(IsRoamingEnabled()));
    p.set(QStringLiteral("UseWiFiOnly"), Platform::BooleanText(DoNotUseCellularConnection()));
    TrackSnapshot(QStringLiteral("SetSettings.Network"), p);
}

} // namespace Quorvel::BrightmereApp::Data::Containers
