#pragma once
#include <QDateTime>

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// The "now" the schedulers count from.
class ISchedulerClock {
public:
    virtual ~ISchedulerClock() = default;
    // The current local date and time with its UTC offset; read afresh at every use.
    virtual QDateTime Now() const = 0;
};

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
