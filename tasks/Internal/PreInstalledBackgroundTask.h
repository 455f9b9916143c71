#pragma once
#include <memory>

#include "tasks/Internal/BackgroundTaskBase.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

// The first run of a profile: runs the daily-picture sync and the slideshow
// once, registers every task and checks for issues.
class PreInstalledBackgroundTask final : public BackgroundTaskBase {
public:
    PreInstalledBackgroundTask();

    bool IsRequiredDataMigration() const override { return true; }
    bool IsAlwaysRun() const override { return true; }
    std::int32_t MinimalDelayInMinutesBetweenRuns() const override { return 0; }
    bool IsAlwaysRunWhenUserPresent() const override { return false; }

    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;

    // Registers every task, in this order: the notification action, the daily
    // pictures, the slideshow, the update check. With force the program's
    // background access is withdrawn first and each registration made anew.
    static QCoro::Task<> InitializeAllTasksAsyncHelper(bool force);

    // The run of this task and of the updated one: the privacy setting, the
    // two tasks' work, every registration made anew, the issue check; the
    // status is the one of the two tasks' work.
    static QCoro::Task<Enums::TaskExecutionStatus> InitializeOrUpdateRunAsync();
    // Registers the notification action, then runs the daily-picture sync
    // and the slideshow directly, one after the other.
    static QCoro::Task<Enums::TaskExecutionStatus> RunTasksAsync();
    static QCoro::Task<Enums::TaskExecutionStatus> RunTasksAsync(BackgroundTaskBase& picturesSync,
                                                                 BackgroundTaskBase& slideshow);
    // One status of the sync's and the slideshow's: a failure of either
    // fails it, else a partial success of either makes it partial. A
    // skipped step had nothing it could do and counts as done; an
    // unfinished one (running, cancelled) fails it.
    static Enums::TaskExecutionStatus CombineRunStatus(Enums::TaskExecutionStatus picturesSync,
                                                       Enums::TaskExecutionStatus slideshow);

protected:
    QCoro::Task<Enums::TaskExecutionStatus>
    ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) override;
};

} // namespace Quorvel::BrightmereApp::Tasks::Internal
