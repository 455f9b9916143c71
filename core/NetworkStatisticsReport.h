#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Core {

// The network statistics report behind Telemetry::TrackNetworkStatistics.
class NetworkStatisticsReport {
public:
    static void Track(bool success, const QString& status, const QString& uri);
};

} // namespace Quorvel::BrightmereApp::Core
