/*
 * Forwards every request for the time to the process clock, keeping nothing.
 */
#include "tasks/schedulers/NativeSchedulerClock.h"

#include "platform/Clock.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

QDateTime NativeSchedulerClock::Now() const { return Platform::Clock::Now(); }

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
