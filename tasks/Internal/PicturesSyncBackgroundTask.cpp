#include "tasks/Internal/PicturesSyncBackgroundTask.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Enums::TaskExecutionStatus;

PicturesSyncBackgroundTask::PicturesSyncBackgroundTask(std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler,
                 std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler)
    : BackgroundTaskBase(QStringLiteral("PicturesSyncBackgroundTask")), bingScheduler_(std::move(bingScheduler)),
      winSpotlightScheduler_(std::move(winSpotlightScheduler)) {}

BackgroundTaskBase::Record PicturesSyncBackgroundTask::SettingsData() {
    return Data::Settings::TasksSettingsContainer()->BackgroundTaskSyncDailyPictures();
}

void PicturesSyncBackgroundTask::SetSettingsData(const Record& value) { Data::Settings::TasksSettingsContainer()->SetBackgroundTaskSyncDailyPictures(value); }

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> PicturesSyncBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus> PicturesSyncBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> PicturesSyncBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
