#pragma once
#include <QString>

#include "platform/Exception.h"
#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core::Transmitters {

using Properties = Platform::OrderedMap<QString, QString>;

// Carries the reports that passed the reporting facade to the analytics service.
class ITelemetryTransmitter {
public:
    virtual ~ITelemetryTransmitter() = default;
    virtual void TrackEvent(const QString& name, const Properties& properties) = 0;
    virtual void TrackError(const Platform::Exception& exception, const Properties& properties) = 0;
    virtual void Flush() = 0;
};

} // namespace Quorvel::BrightmereApp::Core::Transmitters
