#include "core/Transmitters/AppCenterTransmitter.h"

#include "platform/Analytics/AnalyticsClient.h"

namespace Quorvel::BrightmereApp::Core::Transmitters {

using Platform::Analytics::AnalyticsClient;

void AppCenterTransmitter::TrackEvent(const QString& name, const Properties& properties) {
    AnalyticsClient::TrackEvent(name, properties);
}

void AppCenterTransmitter::TrackError(const Platform::Exception& exception, const Properties& properties) {
    AnalyticsClient::TrackError(exception, properties);
}

} // namespace Quorvel::BrightmereApp::Core::Transmitters
