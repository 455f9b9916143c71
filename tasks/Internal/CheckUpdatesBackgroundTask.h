#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Every three days: looks for a newer release and for health issues, with a
// notification for each finding.
class CheckUpdatesBackgroundTask final : public BackgroundTaskBase {
public:
    CheckUpdatesBackgroundTask();

    bool IsRequiredDataMigration() const override { return false; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 1440; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    // The update check, then the issue check; Failed (reported as UBT001)
    // when either fails.
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

    // Asks the maker's server, unless the user put update checks off until
    // later; a newer release that is not silent is announced.
    static QCoro::Task<> CheckUpdatesAsync();
    // Runs the health checks: the issues notification when a rule is bad,
    // otherwise the limited-connection one when the network rule warns.
    static QCoro::Task<> CheckIssuesAsync();

    // The repeating trigger every 4320 minutes, made once and then kept.
    static constexpr std::int32_t PeriodicityInMinutes = 4320;

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
