#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The first run of a profile: registers every task.
class PreInstalledBackgroundTask final : public BackgroundTaskBase {
public:
    PreInstalledBackgroundTask();

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return true; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 0; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    // Registers every task, in this order: the notification action, the daily
    // pictures, the slideshow, the update check. With force the program's
    // background access is withdrawn first and each registration made anew.
    static QCoro::Task<> InitializeAllTasksAsyncHelper(bool force);

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
