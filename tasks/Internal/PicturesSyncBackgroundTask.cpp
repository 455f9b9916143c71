/*
 * Brings the current picture of each online source to the toast, the app tiles, the desktop
 * background, the lock screen and the auto-save folder. A run goes through ExecutePictureSyncAsync
 * once per source, which gets the picture from a provider and passes it through four steps that
 * turn their own exceptions into false. Those answers are folded into one status per source, and
 * the trigger-driven ExecuteAsync folds the two statuses into the task's result. The two
 * schedulers are shared by all of this: they decide whether a source is synced, which alert or
 * target is due, and when UpdateNextRunAsync sets the next time trigger.
 */
#include "tasks/Internal/PicturesSyncBackgroundTask.h"

#include <algorithm>

#include "core/Device/Device.h"
#include "core/Telemetry.h"
#include "data/Settings.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/helpers/PictureProviderSettingsHelper.h"
#include "imaging/helpers/TileHelper.h"
#include "imaging/helpers/ToastHelper.h"
#include "imaging/pictures/PictureBase.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "platform/Exception.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SchedulerTime.h"

namespace Quorvel::BrightmereApp::Tasks::Internal {

using Core::Telemetry;
using Core::Enums::ExceptionCode;
using Core::Enums::NetworkConstraint;
using Data::Containers::ITargetSettingsContainer;
using Data::Containers::ITasksSettingsContainer;
using Data::Enums::PersonalizationTarget;
using Data::Pictures::IPicture;
using Data::Pictures::IPictureProvider;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Enums::ActionExecutionStatus;
using Enums::TaskExecutionStatus;
using Imaging::Helpers::PictureProviderSettingsHelper;
using Platform::Tasks::SystemCondition;
using Platform::Tasks::SystemConditionType;
using Platform::Tasks::SystemTrigger;
using Platform::Tasks::SystemTriggerType;

namespace {

// These names identify the registrations in the task's record. UpdateNextRunAsync registers and
// withdraws by the same three, so a trigger added there needs its name in both places.
const QString kSessionConnected = QStringLiteral("SessionConnected");
const QString kUserPresent = QStringLiteral("UserPresent");
const QString kInternetAvailable = QStringLiteral("InternetAvailable");

// The name of a picture's type as the reports carry it; empty for no picture.
QString TypeName(const std::shared_ptr<IPicture>& picture) {
    return picture ? Platform::EnumName(picture->PictureType()) : QString();
}

Core::StringProperties PictureTypeProperty(const QString& key, const QString& value) {
    Core::StringProperties properties;
    properties.set(key, value);
    return properties;
}

// A settings read inside a failure report must not fail the report.
template <typename Read>
QString ReadForReport(Read read) {
    // Each setting is read under its own guard, so one that throws becomes an empty property while
    // the others still reach the report.
    try {
        return read();
    } catch (...) {
        return QString();
    }
}

Data::Containers::IOnlineSourceSettingsContainer* SourceContainer(PictureType type) {
    // There is no default label: Local and any value without a case leave the switch and reach the
    // throw, so a new online source has to be added here and in GetScheduler.
    switch (type) {
    case PictureType::Bing: return Data::Settings::BingSettingsContainer();
    case PictureType::WindowsSpotlight: return Data::Settings::WinSpotlightSettingsContainer();
    case PictureType::Local: break;
    }
    throw Platform::NotSupportedException(
        QStringLiteral("Unsupported picture type '%1'!").arg(Platform::EnumName(type)));
}

// Whether a target's source option shows pictures of that online source.
bool ShowsSource(PictureSourceOption option, PictureType type) {
    // An option that belongs to neither online source matches nothing, which leaves a target set
    // to it out of the sync.
    return (type == PictureType::Bing && option == PictureSourceOption::Bing) ||
           (type == PictureType::WindowsSpotlight && option == PictureSourceOption::WindowsSpotlight);
}

TaskExecutionStatus ToTaskStatus(ActionExecutionStatus status) {
    // Whatever is not listed as a success falls through to Failed.
    switch (status) {
    case ActionExecutionStatus::Succeeded: return TaskExecutionStatus::Succeeded;
    case ActionExecutionStatus::PartiallySucceeded: return TaskExecutionStatus::PartiallySucceeded;
    case ActionExecutionStatus::Failed: break;
    }
    return TaskExecutionStatus::Failed;
}

} // namespace

PicturesSyncBackgroundTask::PicturesSyncBackgroundTask()
    : PicturesSyncBackgroundTask(std::make_unique<Schedulers::PictureUpdateScheduler>(PictureType::Bing),
                                 std::make_unique<Schedulers::PictureUpdateScheduler>(PictureType::WindowsSpotlight)) {}

// Takes ownership of both schedulers. Neither may be null, because GetScheduler and
// UpdateNextRunAsync dereference them without asking; they are const members and stay the same for
// the life of the task.
PicturesSyncBackgroundTask::PicturesSyncBackgroundTask(
    std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> bingScheduler,
    std::unique_ptr<Schedulers::IPictureUpdateSchedulerClass> winSpotlightScheduler)
    : BackgroundTaskBase(QStringLiteral("PicturesSyncBackgroundTask"),
                         RecordSlot{&ITasksSettingsContainer::BackgroundTaskSyncDailyPictures,
                                    &ITasksSettingsContainer::SetBackgroundTaskSyncDailyPictures}),
      bingScheduler_(std::move(bingScheduler)), winSpotlightScheduler_(std::move(winSpotlightScheduler)) {}

const Schedulers::IPictureUpdateSchedulerClass&
PicturesSyncBackgroundTask::GetScheduler(PictureType pictureType) const {
    switch (pictureType) {
    case PictureType::Bing: return *bingScheduler_;
    case PictureType::WindowsSpotlight: return *winSpotlightScheduler_;
    case PictureType::Local: break;
    }
    throw Platform::NotSupportedException(
        QStringLiteral("Unable to get scheduler for picture type '%1' because it is not supported!")
            .arg(Platform::EnumName(pictureType)));
}

// No source is synced on this path: the answer is that of the display size check alone, which gets
// BBT008 as its exception code.
QCoro::Task<TaskExecutionStatus> PicturesSyncBackgroundTask::ExecuteForDisplayResolutionChangeAsync(
    const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    QCoro::Task<TaskExecutionStatus> check = DetectDisplaySizeChangeAsync(ExceptionCode::BBT008);
    const TaskExecutionStatus status = co_await std::move(check);
    co_return status;
}

QCoro::Task<TaskExecutionStatus>
PicturesSyncBackgroundTask::ExecuteAsync(const Platform::Tasks::TriggerDetails& triggerDetails) {
    Q_UNUSED(triggerDetails)
    try {
        // This stands inside the try, so an exception here ends the run as Failed under BBT001
        // before any source is synced.
        ReportTargetsNotShown({PictureSourceOption::Bing, PictureSourceOption::WindowsSpotlight});
        // One source after the other; a failed archive sync does not stop Spotlight's.
        QCoro::Task<SourceSyncResult> bing = ExecutePictureSyncAsync(PictureType::Bing, false);
        // ExecutePictureSyncAsync handles the exceptions of its work and hands back a Failed
        // status, which is why the second source still gets its turn.
        const SourceSyncResult r1 = co_await std::move(bing);
        QCoro::Task<SourceSyncResult> spotlight = ExecutePictureSyncAsync(PictureType::WindowsSpotlight, false);
        const SourceSyncResult r2 = co_await std::move(spotlight);

        // Failed outweighs the rest: with Bing Succeeded and Spotlight Failed the run is Failed,
        // and the preview refresh below is not requested.
        if (r1.Status == ActionExecutionStatus::Failed || r2.Status == ActionExecutionStatus::Failed)
            co_return TaskExecutionStatus::Failed;
        // Requested for full and partial success alike, and also when both sources were left
        // alone, since those count as Succeeded.
        Data::Settings::GeneralSettingsContainer()->SetDataFromBackground(
            Data::Containers::IGeneralSettingsContainer::RefreshPreview);
        if (r1.Status == ActionExecutionStatus::Succeeded && r2.Status == ActionExecutionStatus::Succeeded)
            co_return TaskExecutionStatus::Succeeded;
        // Reached when neither source failed and at least one was partial, for example Bing
        // Succeeded and Spotlight PartiallySucceeded.
        co_return TaskExecutionStatus::PartiallySucceeded;
    } catch (...) {
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT001);
    }
    co_return TaskExecutionStatus::Failed;
}

QCoro::Task<TaskExecutionStatus> PicturesSyncBackgroundTask::ExecuteAsync(PictureType pictureType) {
    try {
        // The type is checked before the sync starts, so a wrong one is reported as BBT007 by the
        // handler below and the caller gets Failed instead of an exception.
        if (pictureType != PictureType::Bing && pictureType != PictureType::WindowsSpotlight)
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("pictureType"));
        QCoro::Task<SourceSyncResult> sync = ExecutePictureSyncAsync(pictureType, true);
        const SourceSyncResult result = co_await std::move(sync);
        co_return ToTaskStatus(result.Status);
    } catch (...) {
        auto properties = PictureTypeProperty(QStringLiteral("PictureType"), Platform::EnumName(pictureType));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT007, {}, &properties);
    }
    co_return TaskExecutionStatus::Failed;
}

QCoro::Task<PicturesSyncBackgroundTask::SourceSyncResult>
PicturesSyncBackgroundTask::ExecutePictureSyncAsync(PictureType pictureType, bool force) {
    // Starts as Failed and is raised only on proven success, so a provider that gives no picture
    // leaves the source Failed without an exception.
    SourceSyncResult result;
    // Declared outside the try so that it can still be disposed after a failure. It stays null
    // when the source is skipped or the provider could not be made.
    std::shared_ptr<IPictureProvider> provider;
    // The provider's refresh and each target's step refresh the same picture:
    // it is downloaded once.
    const Imaging::Pictures::PictureBase::DownloadScope oneDownload;
    try {
        // Force skips both questions, the schedule and the network. Without it the scheduler is
        // asked first, and the network only when a sync is required.
        if (!force && (!GetScheduler(pictureType).IsSyncRequired() ||
                       !Core::Device::IsNetworkAvailable(NetworkConstraint::Default))) {
            result = SourceSyncResult{ActionExecutionStatus::Succeeded};
        } else {
            provider = Imaging::Pictures::PictureLoader::GetProvider(pictureType);
            QCoro::Task<std::shared_ptr<IPicture>> current = provider->GetCurrentPictureAsync(force);
            const std::shared_ptr<IPicture> picture = co_await std::move(current);
            if (picture) {
                // Every step runs whatever the ones before it gave.
                const bool t = ThrowToastNotification(picture);
                const bool l = UpdateAppTileWithDailyBingImage(picture);
                QCoro::Task<bool> apply = SyncUserProfileAsync(provider, picture, force);
                const bool s = co_await std::move(apply);
                QCoro::Task<bool> copy = CopyDailyPictureInLocalStorageAsync(picture);
                const bool c = co_await std::move(copy);
                // Toast, tile and targets decide between success and failure, the copy only
                // between full and partial. With all true but the copy, the source is
                // PartiallySucceeded; with the targets false it is Failed, even if the copy
                // worked.
                if (t && l && s)
                    result.Status = c ? ActionExecutionStatus::Succeeded : ActionExecutionStatus::PartiallySucceeded;
            }
        }
    } catch (...) {
        // Puts the status back to Failed, whatever had been set before the exception.
        result = SourceSyncResult{};
        auto properties = PictureTypeProperty(QStringLiteral("PictureType"), Platform::EnumName(pictureType));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT002, {}, &properties);
    }
    // Disposal comes after the last step, since SyncUserProfileAsync may still ask the provider
    // for an earlier picture. An exception from Dispose is reported but leaves the status as it
    // was.
    if (provider) {
        try {
            provider->Dispose();
        } catch (...) {
            auto properties = PictureTypeProperty(QStringLiteral("PictureType"), Platform::EnumName(pictureType));
            Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT002, {}, &properties);
        }
    }
    co_return result;
}

// True means that nothing went wrong, not that a toast was shown: alerts switched off or not yet
// due also give true. False makes the whole source Failed.
bool PicturesSyncBackgroundTask::ThrowToastNotification(const std::shared_ptr<IPicture>& picture) {
    if (!picture) return false;
    try {
        // A delta of zero or less means the alert is due. The scheduler is asked only when alerts
        // are enabled for this picture.
        if (PictureProviderSettingsHelper::IsThrowAlertWhenNewImageAvailableEnabled(picture) &&
            GetScheduler(picture->PictureType()).DeltaOfNextAlert() <= 0) {
            // A toast that could not be shown leaves the picture unmarked.
            if (!Imaging::Helpers::ToastHelper::PopCustomToastWithTextAndAction(picture)) return false;
            // Announced once: the stored record carries the mark for the next run.
            picture->SetHasNotificationHint(true);
            auto* container = SourceContainer(picture->PictureType());
            // The stored record is read separately from the picture in hand, so it is marked too
            // and written back. With nothing stored, only the picture in hand carries the mark.
            if (const auto stored = container->CurrentImage()) {
                stored->SetHasNotificationHint(true);
                container->SetCurrentImage(stored);
            }
        }
        return true;
    } catch (...) {
        auto properties = PictureTypeProperty(QStringLiteral("Image.PictureType"), TypeName(picture));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT006, {}, &properties);
    }
    return false;
}

bool PicturesSyncBackgroundTask::UpdateAppTileWithDailyBingImage(const std::shared_ptr<IPicture>& picture) {
    if (!picture) return false;
    try {
        // The key is looked up even when the tile does not use the daily image, so a failure here
        // makes the step false in either case.
        const QString key = PictureProviderSettingsHelper::GetAppSecondaryTileKey(picture->PictureType());
        if (PictureProviderSettingsHelper::IsAppTileUseDailyImage(picture->PictureType())) {
            Imaging::Helpers::TileHelper::UpdateAppTileWithTextAndImage(QString(), picture, key);
            Imaging::Helpers::TileHelper::UpdateAppTileWithTextAndImage(key, picture, key);
        }
        // A tile that does not use the daily image counts as done, so that choice never lowers the
        // source's status.
        return true;
    } catch (...) {
        auto properties = PictureTypeProperty(QStringLiteral("Image.PictureType"), TypeName(picture));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT004, {}, &properties);
    }
    return false;
}

// The pointers are taken by value, so the coroutine holds its own shares of provider and picture
// across every suspension.
QCoro::Task<bool> PicturesSyncBackgroundTask::SyncUserProfileAsync(std::shared_ptr<IPictureProvider> provider,
                                                                   std::shared_ptr<IPicture> picture, bool force) {
    if (!picture) co_return false;
    // Stays true when no target is due or shows this source, so having nothing to apply counts as
    // success.
    bool flag = true;
    try {
        const PictureType type = picture->PictureType();
        const auto& scheduler = GetScheduler(type);
        struct Step {
            PersonalizationTarget target;
            ITargetSettingsContainer* settings;
            double delta;
        };
        // Both deltas are read here, before anything is applied, so setting the background cannot
        // change whether the lock screen counts as due in this run.
        const Step steps[] = {
            {PersonalizationTarget::Background, Data::Settings::BackgroundSettingsContainer(),
             scheduler.DeltaOfNextBackgroundChange()},
            {PersonalizationTarget::Lockscreen, Data::Settings::LockscreenSettingsContainer(),
             scheduler.DeltaOfNextLockscreenChange()},
        };
        // The desktop background first; the lock screen follows only while
        // everything before it succeeded.
        for (const Step& step : steps) {
            if (!ShowsSource(step.settings->SelectedOption(), type)) continue;
            // A target the desktop does not show is a target without this source.
            if (!Imaging::Helpers::PersonalizationHelper::IsShownByDesktop(step.target)) continue;
            // The delta is the time still to wait: at 5 the target is passed over, at 0 or below
            // it is due. A forced sync does not wait.
            if (!force && step.delta > 0) continue;
            if (!flag) continue;

            std::shared_ptr<IPicture> toApply = picture;
            if (step.settings->ChangeTimeSelectedOption() == Data::Enums::PictureChangeTimingOption::SpecificTime) {
                // The chosen time has come today and the picture is newer than
                // it: the target shows the picture that was current then.
                const QDateTime now = Platform::Clock::Now();
                const auto time = Schedulers::SchedulerTime::TimeOfDayOf(step.settings->CustomChangeTime());
                const QDateTime chosen = Schedulers::SchedulerTime::TodayAt(now, time);
                // With 09:00 chosen and now 10:00, a picture created at 09:30 is replaced by the
                // one before it, while one created at 08:00 is applied itself. Before 09:00 the
                // current picture is kept.
                if (!Schedulers::SchedulerTime::IsStillAheadToday(now, time) && picture->CreateDate() > chosen) {
                    // The provider is needed only in this branch, so a missing one fails the step
                    // only when an earlier picture has to be fetched.
                    if (!provider) throw Platform::ArgumentNullException(QStringLiteral("provider"));
                    QCoro::Task<std::shared_ptr<IPicture>> previous = provider->GetPictureAsync(
                        Data::Pictures::PictureProviderDirection::Previous, false, NetworkConstraint::Default);
                    toApply = co_await std::move(previous);
                }
            }
            Data::Pictures::PictureRefreshFlags flags;
            flags.force = force;
            QCoro::Task<bool> use =
                Imaging::Helpers::PersonalizationHelper::UsePictureAsAsync(step.target, toApply, flags);
            // A false from the background makes the loop pass over the lock screen, and it becomes
            // the answer of the step.
            flag = co_await std::move(use);
        }
        co_return flag;
    } catch (...) {
        // The options of both targets go into the report because the exception may come from
        // either one.
        Core::StringProperties properties;
        properties.set(QStringLiteral("Image.PictureType"), TypeName(picture));
        properties.set(QStringLiteral("BackgroundSettings.SelectedOption"), ReadForReport([] {
                           return Platform::EnumName(Data::Settings::BackgroundSettingsContainer()->SelectedOption());
                       }));
        properties.set(QStringLiteral("LockscreenSettings.SelectedOption"), ReadForReport([] {
                           return Platform::EnumName(Data::Settings::LockscreenSettingsContainer()->SelectedOption());
                       }));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT003, {}, &properties);
    }
    co_return false;
}

QCoro::Task<bool> PicturesSyncBackgroundTask::CopyDailyPictureInLocalStorageAsync(std::shared_ptr<IPicture> picture) {
    if (!picture) co_return false;
    try {
        // Auto-save switched off is a success with nothing to do; false here would turn the source
        // into PartiallySucceeded.
        if (!PictureProviderSettingsHelper::IsAutoSaveImage(picture->PictureType())) co_return true;
        QCoro::Task<bool> exported = picture->ExportAsync();
        const bool result = co_await std::move(exported);
        co_return result;
    } catch (...) {
        Core::StringProperties properties;
        properties.set(QStringLiteral("Image.PictureType"), TypeName(picture));
        Data::Containers::FolderMapEntry folder;
        // The folder lookup may be the very thing that failed above, so it has its own guard; the
        // entry then stays default-made and the report is still sent.
        try {
            folder = PictureProviderSettingsHelper::GetAutoSaveImagesDirectoryPath(picture->PictureType());
        } catch (...) {}
        properties.set(QStringLiteral("AutoSaveImagesDirectory.Key"), folder.first);
        // The entry's path is optional, and a missing one is reported as an empty text.
        properties.set(QStringLiteral("AutoSaveImagesDirectory.Value"), folder.second.value_or(QString()));
        Telemetry::TrackException(std::current_exception(), ExceptionCode::BBT005, {}, &properties);
    }
    co_return false;
}

QCoro::Task<> PicturesSyncBackgroundTask::UpdateNextRunAsync(bool taskMode, bool force) {
    // Both are asked, whatever the first one says.
    const bool bingRequired = bingScheduler_->IsSyncRequired();
    const bool winSpotlightRequired = winSpotlightScheduler_->IsSyncRequired();
    // One source that needs syncing is enough to keep the triggers. Without XAML rendering they
    // are withdrawn whatever the schedules say, and this happens before permission to register is
    // asked.
    if ((!bingRequired && !winSpotlightRequired) || !Helpers::TasksHelper::IsXamlRenderingSupported()) {
        WithdrawRegistrations({kSessionConnected, kUserPresent, kInternetAvailable});
        co_return;
    }
    QCoro::Task<bool> may = MayRegisterAsync(taskMode);
    const bool allowed = co_await std::move(may);
    // Without permission, what is already registered stays as it is.
    if (!allowed) co_return;

    ABackgroundTask& record = TaskSettings();
    // The same condition goes with all three system triggers and with the time trigger, so each of
    // them is tied to an internet connection.
    const SystemCondition internet{SystemConditionType::InternetAvailable};
    record.RegisterWithTrigger(kSessionConnected, SystemTrigger{SystemTriggerType::SessionConnected, false}, internet);
    record.RegisterWithTrigger(kUserPresent, SystemTrigger{SystemTriggerType::UserPresent, false}, internet);
    record.RegisterWithTrigger(kInternetAvailable, SystemTrigger{SystemTriggerType::InternetAvailable, false},
                               internet);

    // Never when neither source has anything due by time: the record then
    // refuses it and the time trigger stays as it is.
    const double minutes = Schedulers::TriggerInterval(
        std::min(bingScheduler_->DeltaOfNextSync(), winSpotlightScheduler_->DeltaOfNextSync()));
    // This is the one registration here that is given force; the three above are made the same way
    // with or without it.
    RegisterTimeTriggerIfRequired(minutes, internet, force);
}

} // namespace Quorvel::BrightmereApp::Tasks::Internal
