/*
 * Turns the settings, the stored pictures and the clock into delays in minutes, where 0 means due
 * now and Never means nothing to wait for. IsSyncRequired is the gate: while it is false, every
 * delay is Never. Behind it, the picture's delay follows from its expiry and, for Bing, its format
 * and market, and the target and alert delays build on it when their timing is Automatic or use a
 * chosen time of day. DeltaOfNextSync takes the smallest of them all.
 */
#include "tasks/schedulers/PictureUpdateScheduler.h"

#include <algorithm>

#include "data/Pictures/PictureFormat.h"
#include "data/Settings.h"
#include "imaging/providers/BingPictureProvider.h"
#include "tasks/Extensions.h"
#include "tasks/schedulers/NativeSchedulerClock.h"
#include "tasks/schedulers/SchedulerArguments.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SchedulerTime.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

using Data::Containers::IOnlineSourceSettingsContainer;
using Data::Containers::ITargetSettingsContainer;
using Data::Enums::PictureChangeTimingOption;
using Data::Enums::TimeAlertOption;
using Data::Pictures::IBingPicture;
using Data::Pictures::IPicture;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using SchedulerTime::MinutesBetween;

namespace {

// The archive's own large formats, which are never fetched again for a
// mere difference from the display's optimal size.
const QString UhdKey = QStringLiteral("UHD");
const QString WideKey = QStringLiteral("1920x1200");
// These two are compared with the display's optimal size, while the keys above are compared with
// the stored picture's format.
const QSizeF WideSize(1920, 1200);
const QSizeF UhdSize(3840, 2160);

} // namespace

PictureUpdateScheduler::PictureUpdateScheduler(TaskPictureType pictureType)
    : PictureUpdateScheduler(Extensions::ToNative(pictureType)) {}

PictureUpdateScheduler::PictureUpdateScheduler(PictureType pictureType)
    : PictureUpdateScheduler(pictureType, Data::Settings::BackgroundSettingsContainer(),
                             Data::Settings::LockscreenSettingsContainer(), Data::Settings::BingSettingsContainer(),
                             Data::Settings::WinSpotlightSettingsContainer(), std::make_shared<NativeSchedulerClock>(),
                             DesktopTargetShown()) {}

// The constructor the other two end in. The containers are kept as plain pointers and not owned,
// while the clock is shared. An empty targetShown is accepted without a check, unlike the other
// arguments.
PictureUpdateScheduler::PictureUpdateScheduler(PictureType pictureType,
                                               Data::Containers::IBackgroundSettingsContainer* settingsBackground,
                                               Data::Containers::ILockscreenSettingsContainer* settingsLockscreen,
                                               Data::Containers::IBingSettingsContainer* settingsBing,
                                               Data::Containers::IWinSpotlightSettingsContainer* settingsWinSpotlight,
                                               std::shared_ptr<ISchedulerClock> clock, TargetShownCheck targetShown)
    : pictureType_(pictureType), settingsBackground_(ThrowIfNull(settingsBackground, "settingsBackground")),
      settingsLockscreen_(ThrowIfNull(settingsLockscreen, "settingsLockscreen")),
      settingsBing_(ThrowIfNull(settingsBing, "settingsBing")),
      settingsWinSpotlight_(ThrowIfNull(settingsWinSpotlight, "settingsWinSpotlight")),
      clock_(ThrowIfNull(std::move(clock), "clock")), targetShown_(std::move(targetShown)) {}

std::unique_ptr<IPictureUpdateSchedulerClass>
PictureUpdateScheduler::CreatePictureUpdateScheduler(TaskPictureType pictureType) {
    return std::make_unique<PictureUpdateScheduler>(pictureType);
}

// ---- what is read

IOnlineSourceSettingsContainer* PictureUpdateScheduler::SourceSettings() const {
    // Null stands for a type with no online settings, such as Local. Callers test for it and
    // answer with "not required", "off" or "no picture".
    switch (pictureType_) {
    case PictureType::Bing: return settingsBing_;
    case PictureType::WindowsSpotlight: return settingsWinSpotlight_;
    default: return nullptr;
    }
}

bool PictureUpdateScheduler::IsThisSource(PictureSourceOption option) const {
    switch (pictureType_) {
    case PictureType::Bing: return option == PictureSourceOption::Bing;
    case PictureType::WindowsSpotlight: return option == PictureSourceOption::WindowsSpotlight;
    default: return false;
    }
}

bool PictureUpdateScheduler::ShowsThisSource(ITargetSettingsContainer& settings,
                                             Data::Enums::PersonalizationTarget target) const {
    // The selected option is tested first, so whether the desktop shows the target is asked only
    // for a target that has chosen this source.
    return IsThisSource(settings.SelectedOption()) && IsShown(targetShown_, target);
}

PictureUpdateScheduler::ChangeOptions
PictureUpdateScheduler::ChangeOptionsOf(ITargetSettingsContainer& settings,
                                        Data::Enums::PersonalizationTarget target) const {
    ChangeOptions options;
    options.IsEnabled = ShowsThisSource(settings, target);
    // A disabled target keeps the defaults, including a null picture, so IsEnabled must be tested
    // before the picture: null in an enabled target means due now.
    if (!options.IsEnabled) return options;
    options.Picture = settings.CurrentImage();
    options.TimingOption = settings.ChangeTimeSelectedOption();
    options.Time = settings.CustomChangeTime();
    options.Pause = settings.DelayUpdateExpireDate();
    return options;
}

PictureUpdateScheduler::ChangeOptions PictureUpdateScheduler::BackgroundChangeOptions() const {
    return ChangeOptionsOf(*settingsBackground_, Data::Enums::PersonalizationTarget::Background);
}

PictureUpdateScheduler::ChangeOptions PictureUpdateScheduler::LockscreenChangeOptions() const {
    return ChangeOptionsOf(*settingsLockscreen_, Data::Enums::PersonalizationTarget::Lockscreen);
}

PictureUpdateScheduler::AlertOptions PictureUpdateScheduler::GetAlertOptions() const {
    AlertOptions options;
    auto* settings = SourceSettings();
    if (!settings) return options; // Local: off, Automatic, 00:00
    options.IsEnabled = settings->IsThrowAlertWhenNewImageAvailableEnabled();
    if (!options.IsEnabled) return options;
    options.TimingOption = settings->AlertSelectedOption();
    options.Time = settings->CustomTimeForAlert();
    return options;
}

std::shared_ptr<IPicture> PictureUpdateScheduler::SourceCurrentPicture() const {
    auto* settings = SourceSettings();
    if (!settings) return nullptr;
    auto picture = settings->CurrentImage();
    // A stored picture that is not a Bing picture counts as none, which makes a new one due at
    // once.
    if (pictureType_ == PictureType::Bing && !std::dynamic_pointer_cast<IBingPicture>(picture)) return nullptr;
    return picture;
}

// Tells whether a Bing picture must be fetched again although it may not have expired. Null, also
// the outcome of a failed cast at the callers, means yes.
bool PictureUpdateScheduler::IsBingPictureNeedUpdate(const IBingPicture* picture) const {
    if (!picture) return true;

    const auto format = picture->Format();
    // A picture without a format gets the empty size and an empty key, so it is normally judged as
    // a mismatch.
    const QSizeF size = format ? format->Size() : PictureFormat::EmptySize();
    const QString key = format ? format->Key() : QString();
    const QSizeF optimal = settingsBing_->OptimalPictureSize();
    // All five conditions must hold. A 1366x768 picture on a display whose optimal size is
    // 2560x1440 is fetched again; the same picture is kept when the optimal size is 1920x1200 or
    // 3840x2160, and so is a "UHD" picture on any display.
    if (size != optimal && key != UhdKey && key != WideKey && optimal != WideSize && optimal != UhdSize) return true;

    const QString market =
        Imaging::Providers::BingPictureProvider::GetRegionalCultureName(settingsBing_->RegionalDailyImagesSource());
    // Even a picture of the right size is replaced once the chosen region belongs to another
    // market.
    return picture->Market() != market;
}

// ---- the answers

bool PictureUpdateScheduler::IsSyncRequired() const {
    auto* settings = SourceSettings();
    if (!settings) return false;
    // One user of the source is enough, so a source that no target shows can still need syncing
    // for its alert, its tile or auto-save.
    return ShowsThisSource(*settingsLockscreen_, Data::Enums::PersonalizationTarget::Lockscreen) ||
           ShowsThisSource(*settingsBackground_, Data::Enums::PersonalizationTarget::Background) ||
           settings->IsThrowAlertWhenNewImageAvailableEnabled() || settings->IsAppTileUseDailyImage() ||
           settings->IsAutoSaveImage();
}

double PictureUpdateScheduler::DeltaOfNextPicture() const {
    if (!IsSyncRequired()) return Never;
    const auto picture = SourceCurrentPicture();
    // A missing or expired picture is due now, which also keeps a past expiry date from reaching
    // the subtraction below.
    if (!picture || picture->IsExpired()) return 0.0;
    if (pictureType_ == PictureType::Bing && IsBingPictureNeedUpdate(dynamic_cast<const IBingPicture*>(picture.get())))
        return 0.0;
    return MinutesBetween(clock_->Now(), picture->ExpireDate());
}

double PictureUpdateScheduler::DeltaOfNextBackgroundChange() const {
    if (!IsSyncRequired()) return Never;
    return DeltaOfNextChange(BackgroundChangeOptions());
}

double PictureUpdateScheduler::DeltaOfNextLockscreenChange() const {
    if (!IsSyncRequired()) return Never;
    return DeltaOfNextChange(LockscreenChangeOptions());
}

// The order of the tests decides: a missing picture is due even during a pause, while a running
// pause holds back everything after it, including a change of source and an expired picture.
double PictureUpdateScheduler::DeltaOfNextChange(const ChangeOptions& options) const {
    if (!options.IsEnabled) return Never;
    const auto& picture = options.Picture;
    if (!picture) return 0.0;

    if (options.Pause) {
        const double untilPauseEnds = MinutesBetween(clock_->Now(), *options.Pause);
        // A pause that has already ended is ignored and the normal rules apply; one with 45
        // minutes left gives 45.
        if (untilPauseEnds > 0.0) return untilPauseEnds;
    }

    // The target shows another source's picture: it takes this one now.
    if (picture->PictureType() != pictureType_) return 0.0;
    // Checked only after the picture is known to come from this source, so the cast is not tried
    // on another source's picture.
    if (pictureType_ == PictureType::Bing && IsBingPictureNeedUpdate(dynamic_cast<const IBingPicture*>(picture.get())))
        return 0.0;

    // While the target's own picture is valid, the source's delay counts: if the source's stored
    // picture has expired, the target is due too.
    if (options.TimingOption == PictureChangeTimingOption::Automatic)
        return picture->IsExpired() ? 0.0 : DeltaOfNextPicture();

    // Every other option is a chosen time of day.
    const auto time = SchedulerTime::TimeOfDayOf(options.Time);
    const QDateTime todayAt = SchedulerTime::TodayAt(clock_->Now(), time);
    // With 08:00 chosen and the time 06:30, the answer is 90, even if the picture has already
    // expired.
    if (SchedulerTime::IsStillAheadToday(clock_->Now(), time)) return MinutesBetween(clock_->Now(), todayAt);
    // After the chosen time, only a picture that had expired by then is overdue. At 09:00 with
    // 08:00 chosen, one that expired at 07:00 gives 0, but one that expired at 08:30 waits for
    // tomorrow's 08:00, normally 1380 minutes away.
    if (picture->IsExpired() && picture->ExpireDate() <= todayAt) return 0.0;
    return MinutesBetween(clock_->Now(), SchedulerTime::OneDayLater(todayAt));
}

double PictureUpdateScheduler::DeltaOfNextAlert() const {
    if (!IsSyncRequired()) return Never;
    const AlertOptions alert = GetAlertOptions();
    if (!alert.IsEnabled) return Never;
    const auto picture = SourceCurrentPicture();
    // Without a stored picture the alert is due now, whatever its timing option.
    if (!picture) return 0.0;
    // The hint on the picture marks its alert as already given, so each branch below moves on to a
    // later alert when it is set.
    const bool shown = picture->HasNotificationHint();

    if (alert.TimingOption == TimeAlertOption::Automatic) {
        if (!shown) return 0.0;
        const double next = DeltaOfNextPicture();
        // When the next picture is already due, the alert asks for nothing itself.
        // DeltaOfNextPicture is 0 then and makes the sync due on its own.
        return next <= 0.0 ? Never : next;
    }

    // Every other option is a chosen time of day.
    const auto time = SchedulerTime::TimeOfDayOf(alert.Time);
    const QDateTime todayAt = SchedulerTime::TodayAt(clock_->Now(), time);
    const QDateTime tomorrowAt = SchedulerTime::OneDayLater(todayAt);
    // With an alert at 18:00 and the time 17:00, a picture not yet announced gives 60 and an
    // announced one normally gives 1500, tomorrow's alert.
    if (SchedulerTime::IsStillAheadToday(clock_->Now(), time))
        return MinutesBetween(clock_->Now(), shown ? tomorrowAt : todayAt);
    // The chosen time has passed: an alert not yet given is due now, while one already given waits
    // until tomorrow.
    return shown ? MinutesBetween(clock_->Now(), tomorrowAt) : 0.0;
}

double PictureUpdateScheduler::DeltaOfNextSync() const {
    // Taking the minimum needs Never to compare greater than any real delay; the result is then
    // Never only if all four are.
    return std::min(
        {DeltaOfNextPicture(), DeltaOfNextAlert(), DeltaOfNextBackgroundChange(), DeltaOfNextLockscreenChange()});
}

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
