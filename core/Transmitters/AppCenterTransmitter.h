#pragma once
#include "core/Transmitters/ITelemetryTransmitter.h"

namespace Quorvel::BrightmereApp::Core::Transmitters {

// The window process's transmitter: every report goes to the analytics
// client, whose queue and upload do the rest.
class AppCenterTransmitter final : public ITelemetryTransmitter {
public:
    void TrackEvent(const QString& name, const Properties& properties) override;
    void TrackError(const Platform::Exception& exception, const Properties& properties) override;
    void Flush() override {}
};

} // namespace Quorvel::BrightmereApp::Core::Transmitters
