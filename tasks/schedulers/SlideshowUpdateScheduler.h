#pragma once
#include <cstdint>
#include <memory>

#include "data/Enums/DataEnums.h"
#include "data/Settings/ITargetSettingsContainer.h"
#include "platform/System/SystemInfo.h"
#include "tasks/schedulers/ISchedulerClock.h"
#include "tasks/schedulers/SchedulerArguments.h"

namespace Quorvel::BrightmereApp::Tasks::Schedulers {

// What the window and the diagnostics ask of the slideshow's schedule.
class ISlideshowUpdateSchedulerClass {
public:
    virtual ~ISlideshowUpdateSchedulerClass() = default;
    virtual double DeltaOfNextBackgroundChange() const = 0;
    virtual double DeltaOfNextLockscreenChange() const = 0;
    virtual double DeltaOfNextSync() const = 0;
    virtual bool IsSyncRequired() const = 0;
};

// Minutes until the slideshow of the user's own pictures must change each
// target. Reads the settings and the clock at every question and keeps
// nothing; the containers must outlive it.
class SlideshowUpdateScheduler final : public ISlideshowUpdateSchedulerClass {
public:
    // The application's containers, the system clock and the system's uptime.
    SlideshowUpdateScheduler();
    // A null argument is an ArgumentNullException naming its parameter.
    SlideshowUpdateScheduler(Data::Containers::IBackgroundSettingsContainer* settingsBackground,
                             Data::Containers::ILockscreenSettingsContainer* settingsLockscreen,
                             std::shared_ptr<ISchedulerClock> clock,
                             std::shared_ptr<Settings_HandlerNt::ISystemInfo> systemInfo,
                             TargetShownCheck targetShown = {});

    double DeltaOfNextBackgroundChange() const override;
    double DeltaOfNextLockscreenChange() const override;
    // The sooner of the two targets.
    double DeltaOfNextSync() const override;
    // Either target shows the slideshow.
    bool IsSyncRequired() const override;

    // Background and Lockscreen give their delta, any other target Never.
    double GetDeltaOfNextChange(Data::Enums::PersonalizationTarget target) const;
    // The target shows the slideshow; false for other targets.
    bool IsSyncRequired(Data::Enums::PersonalizationTarget target) const;
    // The target's slideshow changes once per system start.
    bool IsStartupEvent(Data::Enums::PersonalizationTarget target) const;
    // The target's slideshow changes when the user comes back.
    bool IsUseUserPresentEvent(Data::Enums::PersonalizationTarget target) const;
    // The target's interval in minutes: to its next chosen time of day
    // (rounded, halves to even), the system's uptime for Startup, else the
    // option's fixed length (0 for options without one). A target other than
    // Background or Lockscreen is an ArgumentOutOfRangeException ("target").
    std::int32_t GetTimingInMinutes(Data::Enums::PersonalizationTarget target) const;

private:
    Data::Containers::ITargetSettingsContainer* SettingsOf(Data::Enums::PersonalizationTarget target) const;
    double DeltaOfNextChange(Data::Containers::ITargetSettingsContainer& settings,
                             Data::Enums::PersonalizationTarget target) const;

    Data::Containers::IBackgroundSettingsContainer* settingsBackground_;
    Data::Containers::ILockscreenSettingsContainer* settingsLockscreen_;
    std::shared_ptr<ISchedulerClock> clock_;
    std::shared_ptr<Settings_HandlerNt::ISystemInfo> systemInfo_;
    TargetShownCheck targetShown_;
};

} // namespace Quorvel::BrightmereApp::Tasks::Schedulers
