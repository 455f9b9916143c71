// The target view models' actions: apply the chosen source now, move the
// slideshow on, rebuild the prepared files, clean the picture cache.
#include <QPointer>
#include <chrono>

#include "app/pages/target/TargetViewModel.h"
#include "core/Resources/LocalizedStrings.h"
#include "core/Telemetry.h"
#include "data/Pictures/IPictureProvider.h"
#include "data/Settings/SettingsEvents.h"
#include "imaging/helpers/PersonalizationHelper.h"
#include "imaging/helpers/TileHelper.h"
#include "platform/Clock.h"
#include "platform/EnumName.h"
#include "tasks/EntryClasses.h"

namespace Quorvel::BrightmereApp::ViewModels {

using Data::Pictures::PictureRefreshFlags;
using Data::Pictures::PictureType;
using Imaging::Helpers::PersonalizationHelper;

namespace {
// How long a holder keeps the lock for a request that waits, so it sees the new options.
constexpr std::chrono::milliseconds kHandOverPause{200};
} // namespace

// Any target other than the lock screen counts as background here, so a new target would be
// reported under the background category until it gets its own case.
QString TargetViewModel::UsageCategory() const {
    return target_ == PersonalizationTarget::Lockscreen ? QStringLiteral("LockscreenSettings")
                                                        : QStringLiteral("BackgroundSettings");
}

// Maps the chosen source to the kind of picture it delivers; the daily and the one-picture variant
// of a source give the same type. An empty result means there is no type to act on, which
// PictureUpdateAction treats like Local: it applies nothing.
std::optional<PictureType> TargetViewModel::GetCurrentPictureType() const {
    switch (container_->SelectedOption()) {
    case PictureSourceOption::Bing:
    case PictureSourceOption::OneBing:
        return PictureType::Bing;
    case PictureSourceOption::WindowsSpotlight:
    case PictureSourceOption::OneWindowsSpotlight:
        return PictureType::WindowsSpotlight;
    case PictureSourceOption::Photo:
    case PictureSourceOption::Slideshow:
        // Photo and Slideshow have a type on the lock screen only; on another target the same
        // options give an empty result.
        if (target_ == PersonalizationTarget::Lockscreen) return PictureType::Local;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Operations can overlap, so they are counted: the flag goes up with the first one and stays up
// until the last one ends. Each call needs one matching EndUpdating.
void TargetViewModel::BeginUpdating() {
    if (++updatingCount_ == 1) SetIsUpdating(true);
}

// With two operations running, the first end takes the count from 2 to 1 and changes nothing
// visible; the second takes it to 0, clears the flag and refreshes the label. A surplus call at 0
// leaves the count at 0 and only refreshes the label.
void TargetViewModel::EndUpdating() {
    if (updatingCount_ > 0 && --updatingCount_ == 0) SetIsUpdating(false);
    if (updatingCount_ == 0) InitializeNextRunLabel();
}

void TargetViewModel::ShowApplyOutcome(bool applied) {
    // A target the desktop cannot show says so on its page already.
    if (!applied && !PersonalizationHelper::IsSupported(target_)) applied = true;
    // Success writes an empty string, which also clears the message of an earlier failure.
    SetProperty(actionFailure_,
                applied ? QString() : Core::Resources::LocalizedStrings::Get(QStringLiteral("TargetPage_ApplyFailed")),
                "actionFailure");
}

// Applies the online source's picture under the update lock, then refreshes the texts, the tiles
// and the cache. The model can be destroyed during any wait, so self is tested after each one
// before a member is touched.
QCoro::Task<> TargetViewModel::PictureUpdateAction(bool force) {
    if (updatePending_ || disposed_ || disposeBegun_) co_return; // one waiting request serves both
    // Set only while this request waits for the lock and cleared once it has it. So while one
    // update runs, a second call queues and a third returns at once.
    updatePending_ = true;
    QPointer<TargetViewModel> self(this);
    auto lock = updateLock_;
    auto hold = co_await lock->LockAsync();
    if (!self) co_return;
    updatePending_ = false;
    const QString category = UsageCategory();
    const auto type = GetCurrentPictureType();
    if (type && *type != PictureType::Local) {
        BeginUpdating();
        SetPreviewMode(*type == PictureType::Bing ? SystemPreviewMode::Bing : SystemPreviewMode::WindowsSpotlight);
        bool applied = false;
        try {
            const bool paused = IsPaused();
            const auto option = container_->SelectedOption();
            const bool onePicture =
                option == PictureSourceOption::OneBing || option == PictureSourceOption::OneWindowsSpotlight;
            // Stays null for a daily source that is not paused, so that case goes on to fetch the
            // daily picture. A one-picture source without a pause reuses the stored picture only
            // when its type matches.
            const auto stored = paused || onePicture ? container_->CurrentImage() : nullptr;
            // During a pause the stored picture comes again, also one of the
            // other daily source (the source was switched during the pause).
            if ((onePicture && stored && stored->PictureType() == *type) || (paused && stored))
                applied = co_await PersonalizationHelper::UsePictureAsAsync(
                    target_, container_->CurrentImage(),
                    PictureRefreshFlags{.throwByDisplaySizeChange = false, .throwByOverlayChange = true, .force = force});
            else
                applied = co_await PersonalizationHelper::UseDailyImageAsAsync(target_, *type, force);
            if (!self) co_return;
            // Read again after the apply, since the container may now hold a different picture
            // than before.
            if (const auto current = container_->CurrentImage()) {
                SetProperty(dailyCopyright_, current->FormattedDescription(), "dailyCopyright");
                SetProperty(dailyCopyrightLink_, current->DescriptionLink(), "dailyCopyrightLink");
                if (force) UpdateAppTiles();
            }
            Core::Telemetry::TrackAction(category, Platform::EnumName(*type) + QStringLiteral("Update"));
            StartCacheClean(true);
        } catch (...) {
            // The helper and the providers reported it; the user sees it here.
            applied = false;
        }
        if (!self) co_return;
        ShowApplyOutcome(applied);
        // The pause is taken only when another request is already waiting for this lock.
        if (updatePending_ || cachePending_) co_await Platform::Delay::Wait(kHandOverPause);
        if (!self) co_return;
        hold.Release();
        EndUpdating();
    } else {
        hold.Release();
        InitializeNextRunLabel();
    }
    StartSyncRegistration();
}

// Has no pending flag, unlike the picture update: calls made during a running one queue up and run
// one after another.
QCoro::Task<> TargetViewModel::SlideshowUpdateAction(bool force) {
    QPointer<TargetViewModel> self(this);
    auto lock = updateLock_;
    // Never writes the fitted file while a cache refresh re-applies it.
    auto hold = co_await lock->LockAsync();
    if (!self || disposeBegun_) co_return;
    BeginUpdating();
    bool applied = true;
    try {
        const auto local = container_->CurrentLocalImage();
        // A single photo, or a paused slideshow, applies the stored local picture again instead of
        // moving on. Without a stored picture even a paused slideshow takes the other branch and
        // runs the task.
        if ((container_->SelectedOption() == PictureSourceOption::Photo || IsPaused()) && local) {
            applied = co_await PersonalizationHelper::UsePictureAsAsync(
                target_, local,
                PictureRefreshFlags{.throwByDisplaySizeChange = false, .throwByOverlayChange = true, .force = force});
        } else {
            const auto target = target_ == PersonalizationTarget::Lockscreen ? Tasks::TaskPersonalizationTarget::Lockscreen
                                                                             : Tasks::TaskPersonalizationTarget::Background;
            // The task's result is not looked at here: applied stays true unless an exception
            // arrives.
            co_await Tasks::SlideshowBackgroundTask::ExecuteAsync(target, force);
        }
    } catch (...) {
        applied = false;
    }
    if (!self) co_return;
    ShowApplyOutcome(applied);
    hold.Release();
    EndUpdating();
    Core::Telemetry::TrackAction(UsageCategory(), QStringLiteral("SlideshowUpdate"));
}

// Refreshes the prepared files of the stored local picture first and of the online one second,
// whichever source is chosen. An exception in the local part skips the online part and leaves
// startUpdate false.
QCoro::Task<> TargetViewModel::UpdateLocalCacheAfterLocalPictureOptionsChange(bool force) {
    if (cachePending_ || disposeBegun_) co_return;
    cachePending_ = true;
    QPointer<TargetViewModel> self(this);
    auto lock = updateLock_;
    auto hold = co_await lock->LockAsync();
    if (!self) co_return;
    // Cleared before the files are rebuilt, so an option changed during the rebuild can queue one
    // more run.
    cachePending_ = false;
    // A disposed model's lock is only drained: nothing more is rebuilt for it.
    if (disposeBegun_) co_return;
    BeginUpdating();
    bool startUpdate = false;
    try {
        if (auto local = container_->CurrentLocalImage()) {
            co_await local->UpdateCacheIfNeededAsync(false, false, force);
            if (!self) co_return;
            // The picture is fetched from the container again, because it may have been replaced
            // during the wait.
            Data::SettingsEvents::ThrowPictureChangedEvent(target_, container_->CurrentLocalImage());
            // The local picture is put back on the target only while a local source is chosen;
            // otherwise just its files are renewed.
            if (isPhotoOptionSelected_ || isSlideshowOptionSelected_)
                co_await PersonalizationHelper::ReuseLocalImageAsAsync(target_);
            if (!self) co_return;
        }
        if (auto current = container_->CurrentImage()) {
            co_await current->UpdateCacheIfNeededAsync(false, false, force);
            if (!self) co_return;
            Data::SettingsEvents::ThrowPictureChangedEvent(target_, container_->CurrentImage());
            // Only noted here, because the picture update takes the same lock; it is started
            // below, after the release.
            startUpdate = isPictureOptionSelected_ || isOnePictureOptionSelected_;
        }
    } catch (...) {
        // The exception may come after the model is gone, so self is tested before the message is
        // set.
        if (self) ShowApplyOutcome(false);
    }
    if (!self) co_return;
    if (updatePending_ || cachePending_) co_await Platform::Delay::Wait(kHandOverPause);
    if (!self) co_return;
    hold.Release();
    EndUpdating();
    if (startUpdate) StartPictureUpdate(false);
}

void TargetViewModel::UpdateAppTiles() { Imaging::Helpers::TileHelper::ForceUpdateAppTiles(); }

QCoro::Task<> TargetViewModel::CleanCache(Data::Containers::ITargetSettingsContainer* container, bool local) {
    // The stored online picture stays: it is the choice of a one-picture
    // source, which comes again when the person switches back to it.
    const auto picture = local ? container->CurrentLocalImage() : container->CurrentImage();
    // With nothing stored there is no provider to ask, so no cache is cleaned.
    if (!picture) co_return;
    if (auto provider = picture->Provider()) co_await provider->CleanCacheAsync(picture->PictureType());
}

} // namespace Quorvel::BrightmereApp::ViewModels
