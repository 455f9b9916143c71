#pragma once
#include "data/Settings/INetworkSettingsContainer.h"
#include "data/Settings/SettingsContainerBase.h"

namespace Quorvel::BrightmereApp::Data::Containers {

// "NetworkSettings": the user's metered and cellular restrictions. Every
// change of either, a stored default included, makes the core layer
// re-evaluate the network state at once.
class NetworkSettingsContainer : public SettingsContainerBase, public INetworkSettingsContainer {
public:
    explicit NetworkSettingsContainer(QString containerName = QStringLiteral("NetworkSettings"))
        : SettingsContainerBase(std::move(containerName)) {}

    bool DoNotUseCellularConnection() override;
    void SetDoNotUseCellularConnection(bool value) override;
    bool DoNotUseMeteredConnection() override;
    void SetDoNotUseMeteredConnection(bool value) override;
    bool IsRoamingEnabled() override { return SettingsContainerBase::IsRoamingEnabled(); }
    void SwitchContextualDataContainer(bool roam) override;
    void SendTelemetryData() override;

private:
    std::vector<SettingRow> Table();
};

} // namespace Quorvel::BrightmereApp::Data::Containers
