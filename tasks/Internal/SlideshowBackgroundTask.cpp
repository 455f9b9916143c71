#include "tasks/Internal/SlideshowBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

SlideshowBackgroundTask::SlideshowBackgroundTask(std::unique_ptr<Schedulers::ISlideshowUpdateSchedulerClass> scheduler)
    : BackgroundTaskBase(QStringLiteral("SlideshowBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskSlideshow,
                                    &ITasksSettingsContainer::SetBackgroundTaskSlideshow}),
      scheduler_(std::move(scheduler)) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> SlideshowBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus> SlideshowBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> SlideshowBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
