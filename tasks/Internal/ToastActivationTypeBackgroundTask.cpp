#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Enums::TaskExecutionStatus;

ToastActivationTypeBackgroundTask::ToastActivationTypeBackgroundTask() : BackgroundTaskBase(QStringLiteral("ToastActivationTypeBackgroundTask")) {}

BackgroundTaskBase::Record ToastActivationTypeBackgroundTask::SettingsData() {
    return Data::Settings::TasksSettingsContainer()->BackgroundTaskToastActivation();
}

void ToastActivationTypeBackgroundTask::SetSettingsData(const Record& value) { Data::Settings::TasksSettingsContainer()->SetBackgroundTaskToastActivation(value); }

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> ToastActivationTypeBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus> ToastActivationTypeBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<> ToastActivationTypeBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    Q_UNUSED(taskMode)
    Q_UNUSED(force)
    co_return; // no trigger of this class is registered yet
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
