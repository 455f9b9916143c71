#include "platform/TaskHost/TimeSchedule.h"

#include <algorithm>

#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

std::optional<QDateTime> NextDue(const HostRegistration& r) {
    const auto* trigger = std::get_if<Tasks::TimeTrigger>(&r.Registration.Trigger);
    if (!trigger || r.Spent) return std::nullopt;
    const QDateTime anchor = r.LastFired && *r.LastFired > r.Registered ? *r.LastFired : r.Registered;
    // Never more often than a registration may ask for, whatever is in memory.
    const quint32 minutes = std::max(trigger->FreshnessTime, Tasks::TaskHostProtocol::MinimumFreshnessMinutes);
    return anchor.addSecs(qint64(minutes) * 60);
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
