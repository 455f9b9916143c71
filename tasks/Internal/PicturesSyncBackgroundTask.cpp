#include "tasks/Internal/PicturesSyncBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

PicturesSyncBackgroundTask::PicturesSyncBackgroundTask(
    std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler,
    std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler)
    : BackgroundTaskBase(QStringLiteral("PicturesSyncBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskSyncDailyPictures,
                                    &ITasksSettingsContainer::SetBackgroundTaskSyncDailyPictures}),
      bingScheduler_(std::move(bingScheduler)), winSpotlightScheduler_(std::move(winSpotlightScheduler)) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> PicturesSyncBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
PicturesSyncBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> PicturesSyncBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
