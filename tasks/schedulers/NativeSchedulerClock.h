#pragma once
#include "tasks/schedulers/ISchedulerClock.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// The system's local time, through the process clock, so that the schedulers
// and the pictures' expiry always agree on "now".
class NativeSchedulerClock final : public ISchedulerClock {
public:
    QDateTime Now() const override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
