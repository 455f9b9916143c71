/*
 * Stores two connection restrictions and has the core layer look at the network again when one
 * changes. Accessors, snapshot and roaming switch all use the same two descriptors, so key,
 * default and callback are stated once.
 */
#include "data/Settings/NetworkSettingsContainer.h"

#include "core/Device/Device.h"

namespace Quorvel::BrightmereApp::Data::Containers {

namespace {
// The gate reads the restrictions through its permission delegates: make it
// look again now.
void NotifyCore() { Core::Device::NetworkInformation_NetworkStatusChanged(nullptr); }

using Setting = RoamingSetting<bool>;
// The key and the snapshot name differ on purpose of use: stored values are found by the first,
// telemetry shows the second. Changing the key would leave values stored earlier unread.
const Setting CellularSetting{
    QStringLiteral("DoNotUseCellularConnection"), false, QStringLiteral("UseWiFiOnly"), nullptr, nullptr, &NotifyCore};
const Setting MeteredSetting{
    QStringLiteral("DoNotUseMeteredConnection"), true, QString(), nullptr, nullptr, &NotifyCore};
} // namespace

bool NetworkSettingsContainer::DoNotUseCellularConnection() { return Get(CellularSetting); }
void NetworkSettingsContainer::SetDoNotUseCellularConnection(bool value) { Set(CellularSetting, value); }
bool NetworkSettingsContainer::DoNotUseMeteredConnection() { return Get(MeteredSetting); }
void NetworkSettingsContainer::SetDoNotUseMeteredConnection(bool value) { Set(MeteredSetting, value); }

// The settings table: snapshot order; both lines move with the roaming switch.
std::vector<SettingsContainerBase::SettingRow> NetworkSettingsContainer::Table() {
    return {Row(CellularSetting), Row(MeteredSetting)};
}

void NetworkSettingsContainer::SwitchContextualDataContainer(bool roam) {
    if (SwitchRoaming(roam, Table())) SendTelemetryData();
}

// Stays silent during a roaming switch and when no change is noted.
void NetworkSettingsContainer::SendTelemetryData() {
    if (IsSwitching() || !HasChanged()) return;
    TrackSnapshot(QStringLiteral("SetSettings.Network"), SnapshotProperties(Table()));
}

} // namespace Quorvel::BrightmereApp::Data::Containers
