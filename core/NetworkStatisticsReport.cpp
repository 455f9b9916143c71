/*
 * Turns one request outcome into two telemetry events and sends them in order. Track takes the
 * source from Telemetry and passes it to Build, which reads the device's region and cultures but
 * sends nothing itself. Both events are complete before the first is sent, so an exception while
 * building them leaves neither sent.
 */
#include "core/NetworkStatisticsReport.h"

#include "core/Device/Device.h"
#include "platform/EnumName.h"
#include "platform/Locale.h"

namespace Quorvel::BrightmereApp::Core {

namespace {} // namespace

// With success, country "DE" and source name "Main", the first event is "Network" with
// Result=Success, CountryCode=DE, SourceName=Main and Success=DE; the second is named
// "Network.DE".
std::vector<NetworkStatisticsReport::Event> NetworkStatisticsReport::Build(bool success, const QString& status,
                                                                           const QString& uri,
                                                                           const QString& sourceName,
                                                                           Enums::TelemetrySource source) {
    const QString result = success ? QStringLiteral("Success") : QStringLiteral("Failure");

    Event byCountry{QStringLiteral("Network"), {}};
    byCountry.Properties.set(QStringLiteral("Result"), result);
    byCountry.Properties.set(QStringLiteral("CountryCode"), Device::CountryCode());
    byCountry.Properties.set(QStringLiteral("SourceName"),
                             sourceName.isEmpty() ? Platform::EnumName(source) : sourceName);
    // The outcome serves as the property name here, so countries can be counted separately under
    // "Success" and "Failure".
    byCountry.Properties.set(result, Device::CountryCode());

    Event ofCountry{QStringLiteral("Network.") + Device::CountryCode(), {}};
    ofCountry.Properties.set(QStringLiteral("Result"), result);
    ofCountry.Properties.set(QStringLiteral("StatusCode"), status);
    ofCountry.Properties.set(QStringLiteral("Culture"), Platform::Locale::CultureName(Device::CurrentCulture()));
    ofCountry.Properties.set(QStringLiteral("ContentCulture"), Device::ContentCulture());
    // A successful request leaves the property out altogether, so its presence marks a failure.
    if (!success) ofCountry.Properties.set(QStringLiteral("FailedUri"), uri);

    std::vector<Event> events;
    events.push_back(std::move(byCountry));
    events.push_back(std::move(ofCountry));
    return events;
}

void NetworkStatisticsReport::Track(bool success, const QString& status, const QString& uri) {
    for (const Event& event : Build(success, status, uri, Telemetry::SourceName(), Telemetry::Source()))
        Telemetry::TrackEvent(event.Name, &event.Properties);
}

} // namespace Quorvel::BrightmereApp::Core
