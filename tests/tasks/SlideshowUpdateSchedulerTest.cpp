#include <chrono>
#include <gtest/gtest.h>
#include <optional>

#include "SchedulerTestSupport.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tasks/schedulers/SlideshowUpdateScheduler.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::ExpectNullRefused;
using Brightmere::Test::FixedUptime;
using Brightmere::Test::TestPictureKind;
using Data::Containers::ITargetSettingsContainer;
using Data::Enums::PersonalizationTarget;
using Data::Enums::SlideshowTimingOption;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Tasks::Schedulers::Never;
using Tasks::Schedulers::SlideshowUpdateScheduler;
using namespace std::chrono_literals;

namespace {

class SlideshowSchedulerTest : public Brightmere::Test::SchedulerTest {
protected:
    std::shared_ptr<FixedUptime> uptime = std::make_shared<FixedUptime>();
    SlideshowUpdateScheduler scheduler{&background, &lockscreen, schedulerClock, uptime};

    // A slideshow picture made current `minutesAgo` minutes before now.
    std::shared_ptr<TestPictureKind> LocalPicture(double minutesAgo) {
        auto picture = std::make_shared<TestPictureKind>(PictureType::Local);
        Fill(*picture, MinutesFromNow(-minutesAgo), MinutesFromNow(-minutesAgo).addYears(1), false);
        return picture;
    }
};

} // namespace

// Each rule of a target's slideshow change, for the desktop background and
// for the lock screen, while the other target shows no slideshow.
TEST_F(SlideshowSchedulerTest, DeltaOfNextChangeFollowsEachRule) {
    struct Case {
        const char* name;
        PictureSourceOption option;
        SlideshowTimingOption timing;
        std::optional<double> pictureMinutesAgo; // none: no current slideshow picture
        QDateTime now;
        std::optional<double> pauseEndsInMinutes;
        std::uint64_t uptimeMs;
        double expected;
        std::chrono::minutes changeTime = 7h;
    };
    const QDateTime morning = At(6, 58, 30);
    const Case cases[] = {
        {"another source",
         PictureSourceOption::Bing,
         SlideshowTimingOption::FifteenMinutes,
         20.0,
         morning,
         {},
         0,
         Never},
        {"one photo", PictureSourceOption::Photo, SlideshowTimingOption::FifteenMinutes, 20.0, morning, {}, 0, Never},
        {"user present is never due by time",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::UserPresent,
         600.0,
         morning,
         {},
         0,
         Never},
        {"no picture yet",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::FifteenMinutes,
         {},
         morning,
         {},
         0,
         0.0},
        {"15 minutes, made 20 minutes ago",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::FifteenMinutes,
         20.0,
         morning,
         {},
         0,
         0.0},
        {"15 minutes, made 5 minutes ago",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::FifteenMinutes,
         5.0,
         morning,
         {},
         0,
         10.0},
        {"an hour, made 30.5 minutes ago: fractions kept",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::OneHour,
         30.5,
         morning,
         {},
         0,
         29.5},
        {"seven days, made a day ago",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SevenDays,
         1440.0,
         morning,
         {},
         0,
         8640.0},
        {"07:00 asked at 06:58:30: 1.5 rounds to 2",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         120.0,
         morning,
         {},
         0,
         2.0},
        {"07:00 asked at 06:59:30: 0.5 rounds to 0",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         120.0,
         At(6, 59, 30),
         {},
         0,
         0.0},
        {"07:00 asked at 06:57:30: 2.5 rounds to 2",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         120.0,
         At(6, 57, 30),
         {},
         0,
         2.0},
        {"07:00 asked at 06:56:30: 3.5 rounds to 4",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         120.0,
         At(6, 56, 30),
         {},
         0,
         4.0},
        {"07:00 asked at 07:00:00: today's time has passed",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         60.0,
         At(7, 0, 0),
         {},
         0,
         1440.0},
        {"07:00 asked at 07:00:10: tomorrow",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         60.0,
         At(7, 0, 10),
         {},
         0,
         1440.0},
        {"07:00 with a picture a day old, at noon",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         1440.0,
         At(12, 0, 0),
         {},
         0,
         0.0},
        {"07:00 with a picture two days old, at 06:58:30",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         2880.0,
         morning,
         {},
         0,
         0.0},
        {"22:15 asked at 06:58:30: 916.5 rounds to 916",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::SpecificTime,
         60.0,
         morning,
         {},
         0,
         916.0,
         22h + 15min},
        {"start-up, picture made before the system started",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::Startup,
         120.0,
         morning,
         {},
         60 * 60'000,
         0.0},
        {"start-up, picture made after the system started",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::Startup,
         30.0,
         morning,
         {},
         60 * 60'000,
         Never},
        {"start-up, uptime 1.99 minutes counts as 1",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::Startup,
         1.5,
         morning,
         {},
         119'999,
         0.0},
        {"start-up, picture made at the start itself",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::Startup,
         60.0,
         morning,
         {},
         60 * 60'000,
         Never},
        {"paused for 90 more minutes", PictureSourceOption::Slideshow, SlideshowTimingOption::FifteenMinutes, 20.0,
         morning, 90.0, 0, 90.0},
        {"paused at a chosen time", PictureSourceOption::Slideshow, SlideshowTimingOption::SpecificTime, 2880.0,
         morning, 90.0, 0, 90.0},
        {"paused at start-up", PictureSourceOption::Slideshow, SlideshowTimingOption::Startup, 30.0, morning, 90.0,
         60 * 60'000, 90.0},
        {"paused but no picture: due at once",
         PictureSourceOption::Slideshow,
         SlideshowTimingOption::FifteenMinutes,
         {},
         morning,
         90.0,
         0,
         0.0},
        {"a pause that ended 10 minutes ago", PictureSourceOption::Slideshow, SlideshowTimingOption::FifteenMinutes,
         20.0, morning, -10.0, 0, 0.0},
        {"a pause that ends now", PictureSourceOption::Slideshow, SlideshowTimingOption::FifteenMinutes, 5.0, morning,
         0.0, 0, 10.0},
    };

    for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        const bool onBackground = target == PersonalizationTarget::Background;
        ITargetSettingsContainer& settings = onBackground ? static_cast<ITargetSettingsContainer&>(background)
                                                          : static_cast<ITargetSettingsContainer&>(lockscreen);
        ITargetSettingsContainer& other = onBackground ? static_cast<ITargetSettingsContainer&>(lockscreen)
                                                       : static_cast<ITargetSettingsContainer&>(background);
        other.SetSelectedOption(PictureSourceOption::System);
        for (const auto& c : cases) {
            SetNow(c.now);
            uptime->milliseconds = c.uptimeMs;
            settings.SetSelectedOption(c.option);
            settings.SetSlideshowTimingOption(c.timing);
            settings.SetCustomChangeTime(c.changeTime);
            settings.SetCurrentLocalImage(c.pictureMinutesAgo ? LocalPicture(*c.pictureMinutesAgo) : nullptr);
            settings.SetDelayUpdateExpireDate(
                c.pauseEndsInMinutes ? std::optional<QDateTime>(MinutesFromNow(*c.pauseEndsInMinutes)) : std::nullopt);

            const std::string what = std::string(c.name) + (onBackground ? " (background)" : " (lock screen)");
            const double delta =
                onBackground ? scheduler.DeltaOfNextBackgroundChange() : scheduler.DeltaOfNextLockscreenChange();
            EXPECT_DOUBLE_EQ(delta, c.expected) << what;
            EXPECT_DOUBLE_EQ(scheduler.GetDeltaOfNextChange(target), c.expected) << what;
            EXPECT_DOUBLE_EQ(
                onBackground ? scheduler.DeltaOfNextLockscreenChange() : scheduler.DeltaOfNextBackgroundChange(), Never)
                << what;
            EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), c.expected) << "the other target never changes: " << what;
            EXPECT_EQ(scheduler.IsSyncRequired(), c.option == PictureSourceOption::Slideshow) << what;
        }
    }
}

// The next sync is the sooner target; either target showing the slideshow
// requires one.
TEST_F(SlideshowSchedulerTest, SyncIsTheSoonerTarget) {
    for (auto* settings :
         {static_cast<ITargetSettingsContainer*>(&background), static_cast<ITargetSettingsContainer*>(&lockscreen)}) {
        settings->SetSelectedOption(PictureSourceOption::Slideshow);
        settings->SetSlideshowTimingOption(SlideshowTimingOption::FifteenMinutes);
    }
    background.SetCurrentLocalImage(LocalPicture(3));
    lockscreen.SetCurrentLocalImage(LocalPicture(10));
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextBackgroundChange(), 12.0);
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextLockscreenChange(), 5.0);
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), 5.0);

    lockscreen.SetSlideshowTimingOption(SlideshowTimingOption::UserPresent);
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), 12.0) << "a user-present target is not due by time";
    EXPECT_TRUE(scheduler.IsSyncRequired());

    background.SetSelectedOption(PictureSourceOption::Bing);
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), Never) << "never on both targets stays never";
    EXPECT_TRUE(scheduler.IsSyncRequired()) << "the lock screen's slideshow still runs on the user's return";

    lockscreen.SetSelectedOption(PictureSourceOption::WindowsSpotlight);
    EXPECT_FALSE(scheduler.IsSyncRequired());
}

// What the registrations and the diagnostics ask per target.
TEST_F(SlideshowSchedulerTest, PerTargetQuestions) {
    struct Case {
        PictureSourceOption option;
        SlideshowTimingOption timing;
        bool sync, startup, userPresent;
    };
    const Case cases[] = {
        {PictureSourceOption::Slideshow, SlideshowTimingOption::Startup, true, true, false},
        {PictureSourceOption::Slideshow, SlideshowTimingOption::UserPresent, true, false, true},
        {PictureSourceOption::Slideshow, SlideshowTimingOption::OneHour, true, false, false},
        {PictureSourceOption::Bing, SlideshowTimingOption::Startup, false, false, false},
        {PictureSourceOption::System, SlideshowTimingOption::UserPresent, false, false, false},
    };
    for (const auto& c : cases) {
        background.SetSelectedOption(c.option);
        background.SetSlideshowTimingOption(c.timing);
        lockscreen.SetSelectedOption(PictureSourceOption::System);
        const int row = int(&c - cases);
        EXPECT_EQ(scheduler.IsSyncRequired(PersonalizationTarget::Background), c.sync) << row;
        EXPECT_EQ(scheduler.IsStartupEvent(PersonalizationTarget::Background), c.startup) << row;
        EXPECT_EQ(scheduler.IsUseUserPresentEvent(PersonalizationTarget::Background), c.userPresent) << row;
        EXPECT_FALSE(scheduler.IsSyncRequired(PersonalizationTarget::Lockscreen)) << row;
        EXPECT_FALSE(scheduler.IsStartupEvent(PersonalizationTarget::Lockscreen)) << row;
        EXPECT_FALSE(scheduler.IsUseUserPresentEvent(PersonalizationTarget::Lockscreen)) << row;
    }
    background.SetSelectedOption(PictureSourceOption::Slideshow);
    EXPECT_FALSE(scheduler.IsSyncRequired(PersonalizationTarget::None));
    EXPECT_FALSE(scheduler.IsStartupEvent(PersonalizationTarget::None));
    EXPECT_FALSE(scheduler.IsUseUserPresentEvent(PersonalizationTarget::None));
    EXPECT_DOUBLE_EQ(scheduler.GetDeltaOfNextChange(PersonalizationTarget::None), Never);
}

// The interval of each timing option in whole minutes.
TEST_F(SlideshowSchedulerTest, TimingInMinutes) {
    struct Case {
        SlideshowTimingOption timing;
        QDateTime now;
        std::uint64_t uptimeMs;
        std::int32_t expected;
    };
    const Case cases[] = {
        {SlideshowTimingOption::FifteenMinutes, At(6, 58, 30), 0, 15},
        {SlideshowTimingOption::EighteenHours, At(6, 58, 30), 0, 1080},
        {SlideshowTimingOption::SevenDays, At(6, 58, 30), 0, 10080},
        {SlideshowTimingOption::UserPresent, At(6, 58, 30), 0, 0},
        {SlideshowTimingOption::SpecificTime, At(6, 58, 30), 0, 2},
        {SlideshowTimingOption::SpecificTime, At(6, 59, 30), 0, 0},
        {SlideshowTimingOption::SpecificTime, At(7, 0, 0), 0, 1440},
        {SlideshowTimingOption::SpecificTime, At(23, 59, 59), 0, 420},
        {SlideshowTimingOption::Startup, At(6, 58, 30), 0, 0},
        {SlideshowTimingOption::Startup, At(6, 58, 30), 59'999, 0},
        {SlideshowTimingOption::Startup, At(6, 58, 30), 3 * 24 * 3'600'000ull + 45'000, 4320},
    };
    for (const auto target : {PersonalizationTarget::Background, PersonalizationTarget::Lockscreen}) {
        ITargetSettingsContainer& settings = target == PersonalizationTarget::Background
                                                 ? static_cast<ITargetSettingsContainer&>(background)
                                                 : static_cast<ITargetSettingsContainer&>(lockscreen);
        // Only the chosen time's hours and minutes count, not a day part or seconds.
        settings.SetCustomChangeTime(24h + 7h + 30s);
        for (const auto& c : cases) {
            SetNow(c.now);
            uptime->milliseconds = c.uptimeMs;
            settings.SetSlideshowTimingOption(c.timing);
            EXPECT_EQ(scheduler.GetTimingInMinutes(target), c.expected)
                << int(c.timing) << " at " << c.now.toString(Qt::ISODate).toStdString();
        }
    }

    try {
        scheduler.GetTimingInMinutes(PersonalizationTarget::None);
        ADD_FAILURE() << "no slideshow for None";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), QStringLiteral("target"));
    }
}

// The real uptime of this machine: a picture made before the last start is
// due once, one made since is not.
TEST_F(SlideshowSchedulerTest, StartupAgainstTheSystemsUptime) {
    SlideshowUpdateScheduler real(&background, &lockscreen, schedulerClock,
                                  std::make_shared<Settings_HandlerNt::SystemInfo>());
    const double upMinutes = double(Settings_HandlerNt::SystemInfo().GetSystemUptimeTickCount64()) / 60'000.0;
    background.SetSelectedOption(PictureSourceOption::Slideshow);
    background.SetSlideshowTimingOption(SlideshowTimingOption::Startup);

    background.SetCurrentLocalImage(LocalPicture(upMinutes + 10));
    EXPECT_DOUBLE_EQ(real.DeltaOfNextBackgroundChange(), 0.0) << "made before the start";
    background.SetCurrentLocalImage(LocalPicture(upMinutes - 10));
    EXPECT_DOUBLE_EQ(real.DeltaOfNextBackgroundChange(), Never) << "made since the start";
}

// A chosen time whose stored span is negative names no time of day: the
// caller gets a clear failure, and the stored value stays as it was.
TEST_F(SlideshowSchedulerTest, BrokenChosenTimeFails) {
    background.SetSelectedOption(PictureSourceOption::Slideshow);
    background.SetSlideshowTimingOption(SlideshowTimingOption::SpecificTime);
    background.SetCurrentLocalImage(LocalPicture(30));
    background.SetCustomChangeTime(-30min);
    EXPECT_THROW(scheduler.DeltaOfNextBackgroundChange(), Platform::ArgumentOutOfRangeException);
    EXPECT_EQ(background.CustomChangeTime(), Platform::TimeSpan(-30min));
}

TEST_F(SlideshowSchedulerTest, NullArgumentsAreRefusedByName) {
    auto clock = schedulerClock;
    auto info = std::make_shared<FixedUptime>();
    ExpectNullRefused([&] { SlideshowUpdateScheduler(nullptr, &lockscreen, clock, info); }, "settingsBackground");
    ExpectNullRefused([&] { SlideshowUpdateScheduler(&background, nullptr, clock, info); }, "settingsLockscreen");
    ExpectNullRefused([&] { SlideshowUpdateScheduler(&background, &lockscreen, nullptr, info); }, "clock");
    ExpectNullRefused([&] { SlideshowUpdateScheduler(&background, &lockscreen, clock, nullptr); }, "systemInfo");
}

// Without arguments the scheduler reads the application's own containers and
// the process clock.
TEST_F(SlideshowSchedulerTest, DefaultsReadTheApplicationsSettings) {
    auto* settings = Data::Settings::LockscreenSettingsContainer();
    settings->SetSelectedOption(PictureSourceOption::Slideshow);
    settings->SetSlideshowTimingOption(SlideshowTimingOption::ThirtyMinutes);
    settings->SetCurrentLocalImage(LocalPicture(12));
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);

    const SlideshowUpdateScheduler defaults;
    EXPECT_DOUBLE_EQ(defaults.DeltaOfNextLockscreenChange(), 18.0);
    EXPECT_DOUBLE_EQ(defaults.DeltaOfNextBackgroundChange(), Never);
    SetNow(MinutesFromNow(10));
    EXPECT_DOUBLE_EQ(defaults.DeltaOfNextSync(), 8.0) << "now is read at every question";
}
