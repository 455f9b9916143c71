#include "tasks/Internal/PreInstalledBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

PreInstalledBackgroundTask::PreInstalledBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("PreInstalledBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskPreInstalled,
                                    &ITasksSettingsContainer::SetBackgroundTaskPreInstalled}) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus> PreInstalledBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
