/*
 * Describes access to two separate switches, for cellular and for metered connections. Both are
 * phrased as prohibitions, so true means that the connection is not to be used.
 */
#pragma once

namespace Quorvel::BrightmereApp::Data::Containers {

class INetworkSettingsContainer {
public:
    virtual ~INetworkSettingsContainer() = default;

    virtual bool DoNotUseCellularConnection() = 0;
    virtual void SetDoNotUseCellularConnection(bool value) = 0;
    virtual bool DoNotUseMeteredConnection() = 0;
    virtual void SetDoNotUseMeteredConnection(bool value) = 0;
    virtual bool IsRoamingEnabled() = 0;
    virtual void SwitchContextualDataContainer(bool roam) = 0;
    virtual void SendTelemetryData() = 0;
};

} // namespace Quorvel::BrightmereApp::Data::Containers
