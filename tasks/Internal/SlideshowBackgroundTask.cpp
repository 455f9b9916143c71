/*
 * Moves the slideshow on for the desktop background and the lock screen, and keeps the triggers
 * for its next runs. A background run and a direct request for one target both end in SyncAsync,
 * which asks the scheduler whether the target is due, fetches the next local picture and applies
 * it. UpdateNextRunAsync asks the same scheduler when to wake again. Failures in the picture steps
 * are reported under a separate exception code per method and become a false or Failed result.
 */
#include "tasks/Internal/SlideshowBackgroundTask.h"

#include "core/Telemetry.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/helpers/ImagingHelper.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Exception.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/schedulers/SchedulerMinutes.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Data::Containers::ITasksSettingsContainer;
using Data::Enums::PersonalizationTarget;
using Enums::TaskExecutionStatus;
using Platform::Tasks::SystemTrigger;
using Platform::Tasks::SystemTriggerType;

namespace {
// These names are used both to register the event triggers and to withdraw them, so the two uses
// must stay the same.
const QString kSessionConnected = QStringLiteral("SessionConnected");
const QString kUserPresent = QStringLiteral("UserPresent");
} // namespace

SlideshowBackgroundTask::SlideshowBackgroundTask()
    : SlideshowBackgroundTask(std::make_unique<Schedulers::SlideshowUpdateScheduler>()) {}

// Takes ownership of the scheduler, which must not be null: the methods use it without a check.
SlideshowBackgroundTask::SlideshowBackgroundTask(std::unique_ptr<Schedulers::SlideshowUpdateScheduler> scheduler)
    : BackgroundTaskBase(QStringLiteral("SlideshowBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskSlideshow,
                                    &ITasksSettingsContainer::SetBackgroundTaskSlideshow}),
      scheduler_(std::move(scheduler)) {}

// The check itself is shared code; only the exception code passed to it belongs to this task.
QCoro::Task<TaskExecutionStatus>
SlideshowBackgroundTask::ExecuteForDisplayResolutionChangeAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    QCoro::Task<TaskExecutionStatus> check = DetectDisplaySizeChangeAsync(ExceptionCode::SBT004);
    const TaskExecutionStatus status = co_await std::move(check);
    co_return status;
}

QCoro::Task<TaskExecutionStatus>
SlideshowBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    try {
        ReportTargetsNotShown({Data::Pictures::PictureSourceOption::Slideshow});
        // With no target on the slideshow there is nothing to do, which counts as success and not
        // as a skipped run.
        if (!scheduler_->IsSyncRequired()) co_return TaskExecutionStatus::Succeeded;
        // Both targets always take their step, the desktop background first.
        QCoro::Task<bool> background = SyncAsync(PersonalizationTarget::Background, false);
        // Awaited before the lock screen step is called, since a QCoro task starts at its call and
        // the two steps would otherwise overlap.
        const bool b = co_await std::move(background);
        QCoro::Task<bool> lockscreen = SyncAsync(PersonalizationTarget::Lockscreen, false);
        const bool l = co_await std::move(lockscreen);
        // Both results are already in, so && skips no work here. With b false and l true the run
        // is Failed, although the lock screen did take its step.
        co_return b&& l ? TaskExecutionStatus::Succeeded : TaskExecutionStatus::Failed;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::SBT001);
    }
    co_return TaskExecutionStatus::Failed;
}

QCoro::Task<bool> SlideshowBackgroundTask::ExecuteAsync(PersonalizationTarget target, bool force) {
    try {
        // The exception is thrown inside the try on purpose of this method's own handler: a wrong
        // target is reported as SBT003 and gives false, and the caller sees no exception.
        if (target != PersonalizationTarget::Background && target != PersonalizationTarget::Lockscreen)
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("target"));
        QCoro::Task<bool> step = SyncAsync(target, force);
        const bool result = co_await std::move(step);
        co_return result;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::SBT003);
    }
    co_return false;
}

QCoro::Task<bool> SlideshowBackgroundTask::SyncAsync(PersonalizationTarget target, bool force) {
    bool result = false;
    // Declared outside the try so that it can be disposed of below, whether the step succeeded or
    // threw.
    std::shared_ptr<Data::Pictures::IPictureProvider> provider;
    try {
        // Tested before force is looked at: a target that does not show the slideshow is left
        // alone and counts as done even when forced.
        if (!scheduler_->IsSyncRequired(target)) co_return true;
        // A run started by the user-present or the session registration
        // changes a target timed on the user's presence.
        const bool due = scheduler_->GetDeltaOfNextChange(target) <= 0 ||
                         (IsSystemStateTriggeredTask() && scheduler_->IsUseUserPresentEvent(target));
        // A delta of zero or less is due. With a delta of 5 and no presence trigger the step ends
        // here with true, unless force is set, which skips only this test.
        if (!force && !due) co_return true;
        // The step fits a picture: the pixel library loads while the next
        // file is found and copied.
        Imaging::Helpers::ImagingHelper::PreparePixelWork();

        provider = Imaging::Pictures::PictureLoader::GetProvider(Data::Pictures::PictureType::Local, target);
        QCoro::Task<std::shared_ptr<Data::Pictures::IPicture>> next = provider->GetPictureAsync(
            Data::Pictures::PictureProviderDirection::Next, false, Core::Enums::NetworkConstraint::Default);
        std::shared_ptr<Data::Pictures::IPicture> picture = co_await std::move(next);
        // Without a next picture the result stays false, so the step counts as failed and the
        // preview is not told to refresh.
        if (picture) {
            QCoro::Task<bool> use = Imaging::Helpers::PersonalizationHelper::UsePictureAsAsync(
                target, picture, Data::Pictures::PictureRefreshFlags{});
            result = co_await std::move(use);
            // The window refreshes its preview when it sees this.
            Data::Settings::GeneralSettingsContainer()->SetDataFromBackground(
                Data::Containers::IGeneralSettingsContainer::RefreshPreview);
        }
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::SBT002);
    }
    // Still null when the failure came before GetProvider returned, hence the test.
    if (provider) provider->Dispose();
    co_return result;
}

// Brings the registrations in line with the current settings in three stages: withdraw them if the
// slideshow cannot run, ask for permission, then register the event triggers and, if a change is
// due by time, the time trigger.
QCoro::Task<> SlideshowBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    // Tested before permission is asked, so old registrations are withdrawn even where new ones
    // would not be allowed.
    if (!scheduler_->IsSyncRequired() || !Helpers::TasksHelper::IsXamlRenderingSupported()) {
        WithdrawRegistrations({kSessionConnected, kUserPresent});
        co_return;
    }
    QCoro::Task<bool> may = MayRegisterAsync(taskMode);
    const bool allowed = co_await std::move(may);
    // A refusal leaves existing registrations as they are.
    if (!allowed) co_return;
    ABackgroundTask& record = TaskSettings();
    // Both event triggers are registered whatever the timing of the targets; SyncAsync decides at
    // run time whether the event changes a target.
    record.RegisterWithTrigger(kSessionConnected, SystemTrigger{SystemTriggerType::SessionConnected, false},
                               std::nullopt);
    record.RegisterWithTrigger(kUserPresent, SystemTrigger{SystemTriggerType::UserPresent, false}, std::nullopt);

    const double interval = Schedulers::TriggerInterval(scheduler_->DeltaOfNextSync());
    // The interval must be tested before it is used for a time trigger, as it can stand for no run
    // at all. The empty list below names neither of the event registrations just made.
    if (Schedulers::IsNever(interval)) {
        // Nothing is due by time: a trigger left behind would only wake the machine.
        WithdrawRegistrations({});
        co_return;
    }
    RegisterTimeTriggerIfRequired(interval, std::nullopt, force);
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
