#include "tasks/Internal/CheckUpdatesBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

CheckUpdatesBackgroundTask::CheckUpdatesBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("CheckUpdatesBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskCheckUpdates,
                                    &ITasksSettingsContainer::SetBackgroundTaskCheckUpdates}) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> CheckUpdatesBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
CheckUpdatesBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> CheckUpdatesBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
