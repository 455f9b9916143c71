#include "tasks/Internal/UpdatedBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

UpdatedBackgroundTask::UpdatedBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("UpdatedBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskUpdated,
                                    &ITasksSettingsContainer::SetBackgroundTaskUpdated}) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus>
UpdatedBackgroundTask::ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
UpdatedBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
