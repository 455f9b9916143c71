#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The first run after the program changed version: the same run as the
// pre-installed task's.
class UpdatedBackgroundTask final : public BackgroundTaskBase {
public:
    UpdatedBackgroundTask();

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return true; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 0; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
