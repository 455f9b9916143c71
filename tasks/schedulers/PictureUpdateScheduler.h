#pragma once
#include <memory>
#include <optional>

#include "data/Enums/DataEnums.h"
#include "data/Pictures/IPicture.h"
#include "data/Pictures/PictureEnums.h"
#include "data/Settings/IOnlineSourceSettingsContainer.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "platform/SettingsValue.h"
#include "tasks/TaskEnums.h"
#include "tasks/schedulers/ISchedulerClock.h"
#include "tasks/schedulers/SchedulerArguments.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// What the window, the sync task and the diagnostics ask of an online
// source's schedule.
class IPictureUpdateSchedulerClass {
public:
    virtual ~IPictureUpdateSchedulerClass() = default;
    virtual double DeltaOfNextAlert() const = 0;
    virtual double DeltaOfNextBackgroundChange() const = 0;
    virtual double DeltaOfNextLockscreenChange() const = 0;
    virtual double DeltaOfNextPicture() const = 0;
    virtual double DeltaOfNextSync() const = 0;
    virtual bool IsSyncRequired() const = 0;
};

// Minutes until one online source (the daily archive or Windows Spotlight)
// needs a new picture, a change of each target, a new-picture alert, and so
// a sync. Reads the settings, the stored pictures and the clock at every
// question and keeps nothing; the containers must outlive it. A Local
// scheduler never needs anything.
class PictureUpdateScheduler final : public IPictureUpdateSchedulerClass {
public:
    // A value outside the component's enumeration is a NotSupportedException.
    explicit PictureUpdateScheduler(TaskPictureType pictureType);
    // The application's containers and the system clock.
    explicit PictureUpdateScheduler(Data::Pictures::PictureType pictureType);
    // A null argument is an ArgumentNullException naming its parameter.
    PictureUpdateScheduler(Data::Pictures::PictureType pictureType,
                           Data::Containers::IBackgroundSettingsContainer* settingsBackground,
                           Data::Containers::ILockscreenSettingsContainer* settingsLockscreen,
                           Data::Containers::IBingSettingsContainer* settingsBing,
                           Data::Containers::IWinSpotlightSettingsContainer* settingsWinSpotlight,
                           std::shared_ptr<ISchedulerClock> clock, TargetShownCheck targetShown = {});

    // The activation the window uses: the scheduler of a component type.
    static std::unique_ptr<IPictureUpdateSchedulerClass> CreatePictureUpdateScheduler(TaskPictureType pictureType);

    double DeltaOfNextAlert() const override;
    double DeltaOfNextBackgroundChange() const override;
    double DeltaOfNextLockscreenChange() const override;
    // Until the source's current picture must be replaced.
    double DeltaOfNextPicture() const override;
    // The soonest of the picture, the alert and the two targets.
    double DeltaOfNextSync() const override;
    // A target shows this source, or its alert, tile or auto-save is on.
    bool IsSyncRequired() const override;

private:
    // What one target's change reads; the rest is read only for a target
    // that shows this source.
    struct ChangeOptions {
        bool IsEnabled = false;
        std::shared_ptr<Data::Pictures::IPicture> Picture;
        Data::Enums::PictureChangeTimingOption TimingOption = Data::Enums::PictureChangeTimingOption::Automatic;
        Platform::TimeSpan Time{};
        std::optional<QDateTime> Pause;
    };
    struct AlertOptions {
        bool IsEnabled = false;
        Data::Enums::TimeAlertOption TimingOption = Data::Enums::TimeAlertOption::Automatic;
        Platform::TimeSpan Time{};
    };

    Data::Containers::IOnlineSourceSettingsContainer* SourceSettings() const;
    bool IsThisSource(Data::Pictures::PictureSourceOption option) const;
    ChangeOptions ChangeOptionsOf(Data::Containers::ITargetSettingsContainer& settings,
                                  Data::Enums::PersonalizationTarget target) const;
    // The target shows this source and the desktop shows the target.
    bool ShowsThisSource(Data::Containers::ITargetSettingsContainer& settings,
                         Data::Enums::PersonalizationTarget target) const;
    ChangeOptions BackgroundChangeOptions() const;
    ChangeOptions LockscreenChangeOptions() const;
    AlertOptions GetAlertOptions() const;
    // The source's stored current picture; for the archive only one that
    // knows its market.
    std::shared_ptr<Data::Pictures::IPicture> SourceCurrentPicture() const;
    bool IsBingPictureNeedUpdate(const Data::Pictures::IBingPicture* picture) const;
    double DeltaOfNextChange(const ChangeOptions& options) const;

    Data::Pictures::PictureType pictureType_;
    Data::Containers::IBackgroundSettingsContainer* settingsBackground_;
    Data::Containers::ILockscreenSettingsContainer* settingsLockscreen_;
    Data::Containers::IBingSettingsContainer* settingsBing_;
    Data::Containers::IWinSpotlightSettingsContainer* settingsWinSpotlight_;
    std::shared_ptr<ISchedulerClock> clock_;
    TargetShownCheck targetShown_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
