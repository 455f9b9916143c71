#include "tasks/Internal/UpdatedBackgroundTask.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Enums::TaskExecutionStatus;

UpdatedBackgroundTask::UpdatedBackgroundTask() : BackgroundTaskBase(QStringLiteral("UpdatedBackgroundTask")) {}

BackgroundTaskBase::Record UpdatedBackgroundTask::SettingsData() {
    return Data::Settings::TasksSettingsContainer()->BackgroundTaskUpdated();
}

void UpdatedBackgroundTask::SetSettingsData(const Record& value) { Data::Settings::TasksSettingsContainer()->SetBackgroundTaskUpdated(value); }

// The work of this class is not built yet: a run does nothing and says so.
QCoro::Task<TaskExecutionStatus> UpdatedBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus> UpdatedBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
