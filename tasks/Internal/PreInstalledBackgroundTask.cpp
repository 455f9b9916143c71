#include "tasks/Internal/PreInstalledBackgroundTask.h"

#include "data/Settings.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Enums::TaskExecutionStatus;

PreInstalledBackgroundTask::PreInstalledBackgroundTask() : BackgroundTaskBase(QStringLiteral("PreInstalledBackgroundTask")) {}

BackgroundTaskBase::Record PreInstalledBackgroundTask::SettingsData() {
    return Data::Settings::TasksSettingsContainer()->BackgroundTaskPreInstalled();
}

void PreInstalledBackgroundTask::SetSettingsData(const Record& value) { Data::Settings::TasksSettingsContainer()->SetBackgroundTaskPreInstalled(value); }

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
