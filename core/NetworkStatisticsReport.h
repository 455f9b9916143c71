#pragma once
#include <QString>
#include <vector>

#include "core/Enums/TelemetryEnums.h"
#include "core/Telemetry.h"

namespace Quorvel::BrightmereApp::Core {

// The network statistics report behind Telemetry::TrackNetworkStatistics: the
// outcome of one request as two usage events, one counting by country, one per
// country with the answer's status and the user's cultures.
class NetworkStatisticsReport {
public:
    struct Event {
        QString Name;
        StringProperties Properties; // a null text stands for a value that is none
    };

    // Sends both events through Telemetry::TrackEvent. A failure while
    // reading the region or the cultures reaches the caller.
    static void Track(bool success, const QString& status, const QString& uri);

    // The two events, in sending order; `sourceName` and `source` are the
    // reporting facade's.
    static std::vector<Event> Build(bool success, const QString& status, const QString& uri, const QString& sourceName,
                                    Enums::TelemetrySource source);
};

} // namespace Quorvel::BrightmereApp::Core
