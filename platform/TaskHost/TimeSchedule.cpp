#include "platform/TaskHost/TimeSchedule.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

std::optional<QDateTime> NextDue(const HostRegistration& r) {
    const auto* trigger = std::get_if<Tasks::TimeTrigger>(&r.Registration.Trigger);
    if (!trigger || r.Spent) return std::nullopt;
    const QDateTime anchor = r.LastFired && *r.LastFired > r.Registered ? *r.LastFired : r.Registered;
    return anchor.addSecs(qint64(trigger->FreshnessTime) * 60);
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
