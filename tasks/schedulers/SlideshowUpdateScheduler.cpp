/*
 * Works out how many minutes remain until the slideshow must change the desktop or lock-screen
 * picture. The delta questions lead to DeltaOfNextChange, which first rules out targets that time
 * does not change, then looks at the current picture, a pause and last the timing option. It takes
 * its minutes from GetTimingInMinutes, where they mean a wait, an uptime or a fixed interval
 * depending on the option, so the switches of the two methods have to agree.
 */
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

#include <algorithm>
#include <limits>

#include "core/Rounding.h"
#include "data/Extensions.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tasks/schedulers/NativeSchedulerClock.h"
#include "tasks/schedulers/SchedulerArguments.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SchedulerTime.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

using Data::Containers::ITargetSettingsContainer;
using Data::Enums::PersonalizationTarget;
using Data::Enums::SlideshowTimingOption;
using Data::Pictures::PictureSourceOption;

namespace {

constexpr std::uint64_t MsPerMinute = 60'000;

} // namespace

SlideshowUpdateScheduler::SlideshowUpdateScheduler()
    : SlideshowUpdateScheduler(Data::Settings::BackgroundSettingsContainer(),
                               Data::Settings::LockscreenSettingsContainer(), std::make_shared<NativeSchedulerClock>(),
                               std::make_shared<Settings_HandlerNt::SystemInfo>(), DesktopTargetShown()) {}

// targetShown is the one argument not checked for null: when it is empty, IsShown counts both
// targets as shown.
SlideshowUpdateScheduler::SlideshowUpdateScheduler(Data::Containers::IBackgroundSettingsContainer* settingsBackground,
                                                   Data::Containers::ILockscreenSettingsContainer* settingsLockscreen,
                                                   std::shared_ptr<ISchedulerClock> clock,
                                                   std::shared_ptr<Settings_HandlerNt::ISystemInfo> systemInfo,
                                                   TargetShownCheck targetShown)
    : settingsBackground_(ThrowIfNull(settingsBackground, "settingsBackground")),
      settingsLockscreen_(ThrowIfNull(settingsLockscreen, "settingsLockscreen")),
      clock_(ThrowIfNull(std::move(clock), "clock")), systemInfo_(ThrowIfNull(std::move(systemInfo), "systemInfo")),
      targetShown_(std::move(targetShown)) {}

double SlideshowUpdateScheduler::DeltaOfNextBackgroundChange() const {
    return DeltaOfNextChange(*settingsBackground_, PersonalizationTarget::Background);
}

double SlideshowUpdateScheduler::DeltaOfNextLockscreenChange() const {
    return DeltaOfNextChange(*settingsLockscreen_, PersonalizationTarget::Lockscreen);
}

double SlideshowUpdateScheduler::DeltaOfNextSync() const {
    // With 12.5 for one target and Never for the other the answer is 12.5; it is Never when both
    // are.
    return std::min(DeltaOfNextBackgroundChange(), DeltaOfNextLockscreenChange());
}

bool SlideshowUpdateScheduler::IsSyncRequired() const {
    return IsSyncRequired(PersonalizationTarget::Background) || IsSyncRequired(PersonalizationTarget::Lockscreen);
}

double SlideshowUpdateScheduler::GetDeltaOfNextChange(PersonalizationTarget target) const {
    switch (target) {
    case PersonalizationTarget::Background: return DeltaOfNextBackgroundChange();
    case PersonalizationTarget::Lockscreen: return DeltaOfNextLockscreenChange();
    default: return Never;
    }
}

// Null for any other target, which IsSyncRequired turns into false and GetTimingInMinutes into an
// exception.
ITargetSettingsContainer* SlideshowUpdateScheduler::SettingsOf(PersonalizationTarget target) const {
    switch (target) {
    case PersonalizationTarget::Background: return settingsBackground_;
    case PersonalizationTarget::Lockscreen: return settingsLockscreen_;
    default: return nullptr;
    }
}

bool SlideshowUpdateScheduler::IsSyncRequired(PersonalizationTarget target) const {
    auto* settings = SettingsOf(target);
    return settings && settings->SelectedOption() == PictureSourceOption::Slideshow && IsShown(targetShown_, target);
}

bool SlideshowUpdateScheduler::IsStartupEvent(PersonalizationTarget target) const {
    // IsSyncRequired is false for a null container, so the short circuit keeps SettingsOf from
    // being dereferenced when it gives null.
    return IsSyncRequired(target) && SettingsOf(target)->SlideshowTimingOption() == SlideshowTimingOption::Startup;
}

bool SlideshowUpdateScheduler::IsUseUserPresentEvent(PersonalizationTarget target) const {
    return IsSyncRequired(target) && SettingsOf(target)->SlideshowTimingOption() == SlideshowTimingOption::UserPresent;
}

std::int32_t SlideshowUpdateScheduler::GetTimingInMinutes(PersonalizationTarget target) const {
    auto* settings = SettingsOf(target);
    if (!settings)
        throw Platform::ArgumentOutOfRangeException(
            QStringLiteral("target"), QStringLiteral("Target %1 has no slideshow.").arg(std::int32_t(target)));

    const SlideshowTimingOption timing = settings->SlideshowTimingOption();
    switch (timing) {
    case SlideshowTimingOption::SpecificTime: {
        const auto time = SchedulerTime::TimeOfDayOf(settings->CustomChangeTime());
        QDateTime next = SchedulerTime::TodayAt(clock_->Now(), time);
        // The time must lie strictly ahead. At 09:00 with 07:30 chosen, next moves to tomorrow,
        // 1350 minutes away.
        if (!(next > clock_->Now())) next = SchedulerTime::OneDayLater(next);
        // At most a day ahead, so the rounded minutes always fit.
        return std::int32_t(Core::RoundHalfToEven(SchedulerTime::MinutesBetween(clock_->Now(), next)));
    }
    case SlideshowTimingOption::Startup: {
        const std::uint64_t minutes = systemInfo_->GetSystemUptimeTickCount64() / MsPerMinute;
        // The clamp comes before the cast, so a huge uptime cannot turn into a negative number.
        return std::int32_t(std::min<std::uint64_t>(minutes, std::numeric_limits<std::int32_t>::max()));
    }
    default: return Data::Extensions::ToMinutes(timing);
    }
}

double SlideshowUpdateScheduler::DeltaOfNextChange(ITargetSettingsContainer& settings,
                                                   PersonalizationTarget target) const {
    // Never rather than 0, so that a target taking no part cannot win the minimum in
    // DeltaOfNextSync.
    if (settings.SelectedOption() != PictureSourceOption::Slideshow || !IsShown(targetShown_, target)) return Never;
    const SlideshowTimingOption timing = settings.SlideshowTimingOption();
    // The user-present trigger changes it, never the time.
    if (timing == SlideshowTimingOption::UserPresent) return Never;

    const auto picture = settings.CurrentLocalImage();
    // Tested ahead of the pause, so a pause does not hold back the first picture.
    if (!picture) return 0.0;

    if (const auto pause = settings.DelayUpdateExpireDate()) {
        const double untilPauseEnds = SchedulerTime::MinutesBetween(clock_->Now(), *pause);
        // A pause that has run out falls through to the ordinary timing, as does an invalid date,
        // for which MinutesBetween gives 0.
        if (untilPauseEnds > 0.0) return untilPauseEnds;
    }

    const std::int32_t minutes = GetTimingInMinutes(target);
    const QDateTime created = picture->CreateDate();
    switch (timing) {
    // Here minutes is the wait until the chosen time, counted from now and not from the picture's
    // creation.
    case SlideshowTimingOption::SpecificTime:
        // A picture kept a whole day is due whatever the hour.
        return SchedulerTime::OneDayLater(created) <= clock_->Now() ? 0.0 : double(minutes);
    // Here minutes is the uptime. After 30 minutes of it, a picture created 40 minutes ago is due,
    // while one created 20 minutes ago gives Never.
    case SlideshowTimingOption::Startup:
        // Made current since the system started: this start has had its change.
        return created.addSecs(qint64(minutes) * 60) >= clock_->Now() ? Never : 0.0;
    default: {
        // Here minutes is an interval from the creation. With 60 minutes, a picture 45 minutes old
        // leaves 15, and one 90 minutes old gives -30, which becomes 0. Widening to qint64 before
        // the multiplication keeps long intervals from overflowing.
        const double delta = SchedulerTime::MinutesBetween(clock_->Now(), created.addSecs(qint64(minutes) * 60));
        return delta < 0.0 ? 0.0 : delta;
    }
    }
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
