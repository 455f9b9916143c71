#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// Looks for a newer release and for health issues.
class CheckUpdatesBackgroundTask final : public BackgroundTaskBase {
public:
    CheckUpdatesBackgroundTask();

    bool IsRequiredDataMigration() const override { return false; }
    bool IsAlwaysRun() const override { return false; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 1440; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<> UpdateNextRunAsync(bool taskMode, bool force) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
