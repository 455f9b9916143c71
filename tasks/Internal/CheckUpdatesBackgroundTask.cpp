/*
 * Looks for an available update and then for health issues, and pops a toast for what it finds.
 * ExecuteAsync awaits the two checks in turn, so an exception in the first keeps the second from
 * starting and the run ends as Failed. UpdateNextRunAsync stands apart from that work: it makes
 * the timed registration once and stores its period and moment in the task's record. Where XAML
 * rendering is not supported, a health issue also leads to the picture tasks being initialized
 * again.
 */
#include "tasks/Internal/CheckUpdatesBackgroundTask.h"

#include "core/Health/HealthEngine.h"
#include "core/Telemetry.h"
#include "core/Updates/UpdatesHelper.h"
#include "data/Settings.h"
#include "imaging/helpers/ToastHelper.h"
#include "platform/Clock.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/Internal/PicturesSyncBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Core::Health::HealthEngine;
using Core::Health::HealthRule;
using Core::Health::HealthState;
using Data::Containers::ITasksSettingsContainer;
using Enums::TaskExecutionStatus;
using Imaging::Helpers::ToastHelper;
using Platform::Tasks::SystemCondition;
using Platform::Tasks::SystemConditionType;

CheckUpdatesBackgroundTask::CheckUpdatesBackgroundTask()
    : BackgroundTaskBase(QStringLiteral("CheckUpdatesBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskCheckUpdates,
                                    &ITasksSettingsContainer::SetBackgroundTaskCheckUpdates}) {}

// A changed resolution gives this task nothing to do, so neither check is started.
QCoro::Task<TaskExecutionStatus> CheckUpdatesBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    co_return TaskExecutionStatus::Skipped;
}

QCoro::Task<TaskExecutionStatus>
CheckUpdatesBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    try {
        // Neither helper catches its own exceptions: they come out of the co_await and end in the
        // handler below.
        QCoro::Task<> updates = CheckUpdatesAsync();
        co_await updates;
        QCoro::Task<> issues = CheckIssuesAsync();
        co_await issues;
        co_return TaskExecutionStatus::Succeeded;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::UBT001);
    }
    co_return TaskExecutionStatus::Failed;
}

QCoro::Task<> CheckUpdatesBackgroundTask::CheckUpdatesAsync() {
    const QDateTime dismissedTo = Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo();
    // The dismissal includes its last moment: with 12:00 stored, a run at 12:00 returns and one at
    // 12:01 asks. An invalid date means that nothing was dismissed.
    if (dismissedTo.isValid() && Platform::Clock::Now() <= dismissedTo) co_return;
    QCoro::Task<std::optional<Core::Updates::CheckUpdateResultModel>> check =
        Core::Updates::UpdatesHelper::CheckUpdatesAvailabilityAsync();
    const std::optional<Core::Updates::CheckUpdateResultModel> result = co_await std::move(check);
    // An empty result ends without a toast, just as a silent release does.
    if (result && !result->IsSilent) ToastHelper::PopToastAvailableUpdates(result->IsMandatory);
}

QCoro::Task<> CheckUpdatesBackgroundTask::CheckIssuesAsync() {
    QCoro::Task<Core::Health::HealthRuleStates> check = HealthEngine::CheckIssuesAsync(false, false);
    const Core::Health::HealthRuleStates states = co_await std::move(check);
    // The two toasts exclude each other: while there are issues, a network warning gets no toast
    // of its own.
    if (HealthEngine::HasIssues()) {
        ToastHelper::PopToastIssuesFounded();
        if (!Helpers::TasksHelper::IsXamlRenderingSupported()) {
            // Without it these two cannot run: their registrations go.
            auto picturesSync = std::make_unique<PicturesSyncBackgroundTask>();
            // The task object has to outlive its awaited coroutine, which works on the object's
            // members; both tasks here live to the end of the block.
            QCoro::Task<> sync = picturesSync->InitializeAsync();
            co_await sync;
            SlideshowBackgroundTask slideshowTask;
            QCoro::Task<> slideshow = slideshowTask.InitializeAsync();
            co_await slideshow;
        }
    } else if (states.value(HealthRule::NetworkConnection) == HealthState::Warning) {
        ToastHelper::PopToastLimitedConnectionFounded();
    }
}

QCoro::Task<> CheckUpdatesBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    // Once made, the registration stays as it is, forced or not.
    Q_UNUSED(force)
    ABackgroundTask& record = TaskSettings();
    if (record.IsRegistred()) co_return;
    QCoro::Task<bool> may = MayRegisterAsync(taskMode);
    const bool allowed = co_await std::move(may);
    // A refusal leaves the record untouched, so the next call asks again.
    if (!allowed) co_return;
    const std::vector<SystemCondition> conditions{SystemCondition{SystemConditionType::InternetAvailable},
                                                  SystemCondition{SystemConditionType::SessionConnected},
                                                  SystemCondition{SystemConditionType::UserPresent}};
    record.Register(Platform::Tasks::TimeTrigger{quint32(PeriodicityInMinutes), false}, conditions);
    // These fields are set only once Register has returned: if it throws, the record keeps its old
    // values and nothing is saved.
    record.Periodicity = PeriodicityInMinutes;
    record.LastRegister = Platform::Clock::Now();
    SaveTaskSettings();
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
