#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;

ToastActivationTypeBackgroundTask::ToastActivationTypeBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("ToastActivationTypeBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskToastActivation,
                                    &ITasksSettingsContainer::SetBackgroundTaskToastActivation}) {}

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> ToastActivationTypeBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
ToastActivationTypeBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> ToastActivationTypeBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
