#pragma once
#include <QString>
#include <memory>

#include "core/Transmitters/ITelemetryTransmitter.h"

namespace Quorvel::BrightmereApp::Core::Transmitters {

// The transmitter of processes that live for one short run: each report is
// built here and sent at once in its own request, so that Flush at the end of
// the run can wait for all of them. A request that fails hands its record to
// the analytics client, whose queue keeps it for a later upload.
class ManualAppCenterTransmitter final : public ITelemetryTransmitter {
public:
    explicit ManualAppCenterTransmitter(QString appSecret);
    ~ManualAppCenterTransmitter() override;
    ManualAppCenterTransmitter(const ManualAppCenterTransmitter&) = delete;
    ManualAppCenterTransmitter& operator=(const ManualAppCenterTransmitter&) = delete;

    void TrackEvent(const QString& name, const Properties& properties) override;
    void TrackError(const Platform::Exception& exception, const Properties& properties) override;
    // Blocks until every request started has ended, then has the client send
    // its queue. The requests run on the client's own thread, so this may be
    // called from any other thread, the main thread included.
    void Flush() override;
    void Dispose();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace Quorvel::BrightmereApp::Core::Transmitters
