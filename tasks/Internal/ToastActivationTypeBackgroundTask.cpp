/*
 * Passes the argument of a pressed notification button to the toast helper and keeps the one
 * registration that makes this possible. The registration depends on whether the platform offers
 * the trigger type: it is withdrawn where the type is absent and made once where it is present.
 * The record is saved after each change made here.
 */
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"

#include "imaging/helpers/ToastHelper.h"
#include "platform/Clock.h"
#include "platform/System/ApiInformation.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;
using Platform::Tasks::ToastNotificationActionTriggerDetail;

ToastActivationTypeBackgroundTask::ToastActivationTypeBackgroundTask()
    : ToastActivationTypeBackgroundTask(&Platform::System::ApiInformation::IsTypePresent) {}

// The presence test is passed in, so the platform's answer can be replaced; it must hold a
// callable, since UpdateNextRunAsync calls it without a check.
ToastActivationTypeBackgroundTask::ToastActivationTypeBackgroundTask(TypePresence isTypePresent)
    : BackgroundTaskBase(QStringLiteral("ToastActivationTypeBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskToastActivation,
                                    &ITasksSettingsContainer::SetBackgroundTaskToastActivation}),
      isTypePresent_(std::move(isTypePresent)) {}

// Notification actions do not depend on the display size, so there is nothing to check.
QCoro::Task<TaskExecutionStatus> ToastActivationTypeBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
ToastActivationTypeBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    // get_if gives null when the details hold another kind of trigger, and the run then fails
    // without calling the helper.
    const auto* detail = std::get_if<ToastNotificationActionTriggerDetail>(&triggerDetails);
    if (!detail) co_return TaskExecutionStatus::Failed;
    QCoro::Task<bool> action = Imaging::Helpers::ToastHelper::ExecuteActionFromToastNotificationAsync(detail->Argument);
    const bool done = co_await std::move(action);
    co_return done ? TaskExecutionStatus::Succeeded : TaskExecutionStatus::Failed;
}

QCoro::Task<> ToastActivationTypeBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    // Once made, the registration stays as it is, forced or not.
    Q_UNUSED(force)
    ABackgroundTask& record = TaskSettings();
    // Comes before the test for an existing registration; the other way round, a registration
    // whose trigger type is gone would never be withdrawn.
    if (!isTypePresent_(QLatin1String(Platform::System::ApiInformation::ToastNotificationActionTriggerType))) {
        // A running action is left to finish.
        if (record.IsRegistred()) {
            record.Unregister(false);
            // Saved only when something was withdrawn; without a registration the record is
            // unchanged.
            SaveTaskSettings();
        }
        co_return;
    }
    // Returns before permission is asked, so repeated calls cost little and keep the first
    // registration.
    if (record.IsRegistred()) co_return;
    QCoro::Task<bool> may = MayRegisterAsync(taskMode);
    const bool allowed = co_await std::move(may);
    if (!allowed) co_return;
    // The empty list means the trigger carries no system conditions.
    record.Register(Platform::Tasks::ToastNotificationActionTrigger{}, std::vector<Platform::Tasks::SystemCondition>{});
    // Set before the save, so that the time is stored together with the new registration.
    record.LastRegister = Platform::Clock::Now();
    SaveTaskSettings();
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
