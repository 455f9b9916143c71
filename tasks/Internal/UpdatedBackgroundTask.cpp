/*
 * Runs the first-run sequence of PreInstalledBackgroundTask again under a task name and settings
 * record of its own, and returns its status unchanged.
 */
#include "tasks/Internal/UpdatedBackgroundTask.h"

#include "tasks/Internal/PreInstalledBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

// Name and slot differ from the pre-installed task's, so the two keep separate records although
// they do the same work.
UpdatedBackgroundTask::UpdatedBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("UpdatedBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskUpdated,
                                    &ITasksSettingsContainer::SetBackgroundTaskUpdated}) {}

QCoro::Task<TaskExecutionStatus>
UpdatedBackgroundTask::ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
UpdatedBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    QCoro::Task<TaskExecutionStatus> run = PreInstalledBackgroundTask::InitializeOrUpdateRunAsync();
    const TaskExecutionStatus status = co_await std::move(run);
    co_return status;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
