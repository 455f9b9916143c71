/*
 * Checks the answers of the online-source picture scheduler, given in minutes from a settable
 * clock, against values worked out by hand. A World describes the stored settings and pictures,
 * Apply sets the clock and writes the World into the fixture's containers, and a scheduler built
 * over those containers is then questioned. The containers are shared by the cases of the table,
 * so Apply has to write each value again, including the ones that switch something off. Further
 * tests cover changes made after construction, a broken stored time, null arguments, and the
 * constructor that reads the application's own containers.
 */
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "SchedulerTestSupport.h"
#include "data/Settings.h"
#include "platform/Exception.h"
#include "tasks/schedulers/PictureUpdateScheduler.h"
#include "tasks/schedulers/SchedulerMinutes.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::ArchiveTestPicture;
using Brightmere::Test::ExpectNullRefused;
using Brightmere::Test::TestPictureKind;
using Data::Containers::IOnlineSourceSettingsContainer;
using Data::Containers::ITargetSettingsContainer;
using Data::Enums::PictureChangeTimingOption;
using Data::Enums::TimeAlertOption;
using Data::Pictures::BingRegionalSource;
using Data::Pictures::PictureFormat;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Tasks::TaskPictureType;
using Tasks::Schedulers::Never;
using Tasks::Schedulers::PictureUpdateScheduler;
using namespace std::chrono_literals;

namespace {

// ArchiveWithoutMarket has the archive's picture type but is not built as an ArchiveTestPicture,
// so Make gives it neither market nor format.
enum class Kind { Archive, ArchiveWithoutMarket, Spotlight };

// A stored picture, its validity counted in minutes from now.
struct Pic {
    Kind kind = Kind::Archive;
    // The default picture began an hour ago and ends in 23 hours (1380 minutes), one day in all.
    // That is why 1380 is the usual answer in the table.
    double startMinutes = -60;
    double endMinutes = 1380;
    QString formatKey = QStringLiteral("1920x1080"); // empty: no format
    QSizeF size{1920, 1080};
    QString market = QStringLiteral("en-US");
    // Set on the source's picture in the cases where its alert has already been shown.
    bool hint = false;
};

// Everything one question reads. By default the archive's scheduler, the
// target under test showing the archive with the source's current picture,
// changing automatically; the other target shows the system's picture.
struct World {
    PictureType type = PictureType::Bing;
    PictureSourceOption target = PictureSourceOption::Bing;
    PictureSourceOption other = PictureSourceOption::System;
    bool alert = false;
    bool tile = false;
    bool autosave = false;
    TimeAlertOption alertTiming = TimeAlertOption::Automatic;
    std::chrono::minutes alertTime = 7h;
    // The source's and the target's pictures are separate values. A case about a property of the
    // picture itself has to change both, or the two answers will differ.
    std::optional<Pic> source = Pic{};
    std::optional<Pic> shown = Pic{};
    PictureChangeTimingOption timing = PictureChangeTimingOption::Automatic;
    std::chrono::minutes changeTime = 7h;
    // Minutes until the pause ends: a negative value is a pause already over, and nullopt stores
    // no pause at all.
    std::optional<double> pauseMinutes;
    QSizeF optimal{1920, 1080};
    BingRegionalSource region = BingRegionalSource::USA;
    // Ninety seconds before 07:00, so a change at that time is 1.5 minutes away and an answer
    // rounded to whole minutes would fail.
    QTime now{6, 58, 30};
};

// The expected answers in minutes, where 0 means due now and Never means nothing is planned. In
// every row sync is the smallest of picture, change, alert and other, and required is false
// exactly where all of them are Never. A new row should keep to this.
struct Expected {
    double picture;
    double change; // the target under test
    double alert;
    double sync;
    bool required;
    // Never fits the default World, whose other target shows the system's picture. Only a row that
    // gives the other target an online source needs to state it.
    double other = Never; // the other target
};

class PictureSchedulerTest : public Brightmere::Test::SchedulerTest {
protected:
    // Turns the relative minutes into dates from the clock's present time, so the clock must be
    // set before this is called. No Pic gives a null picture, which clears the setting it is
    // stored in.
    std::shared_ptr<Data::Pictures::IPicture> Make(const std::optional<Pic>& pic) {
        if (!pic) return nullptr;
        const QDateTime start = MinutesFromNow(pic->startMinutes);
        const QDateTime end = MinutesFromNow(pic->endMinutes);
        if (pic->kind == Kind::Archive) {
            auto picture = std::make_shared<ArchiveTestPicture>();
            Fill(*picture, start, end, pic->hint);
            picture->market = pic->market;
            // An empty key leaves the picture's format unset, which is how the case without a
            // format is made.
            if (!pic->formatKey.isEmpty()) picture->format = PictureFormat(pic->formatKey, pic->size);
            return picture;
        }
        // Market, format key and size in the Pic have no effect on these kinds.
        auto picture = std::make_shared<TestPictureKind>(pic->kind == Kind::Spotlight ? PictureType::WindowsSpotlight
                                                                                      : PictureType::Bing);
        Fill(*picture, start, end, pic->hint);
        return picture;
    }

    // Takes the interface that both online sources share, so Apply can fill one source and blank
    // the other with the same code.
    static void SetSource(IOnlineSourceSettingsContainer& settings, bool alert, bool tile, bool autosave,
                          TimeAlertOption timing, std::chrono::minutes time,
                          const std::shared_ptr<Data::Pictures::IPicture>& picture) {
        settings.SetIsThrowAlertWhenNewImageAvailableEnabled(alert);
        settings.SetIsAppTileUseDailyImage(tile);
        settings.SetIsAutoSaveImage(autosave);
        settings.SetAlertSelectedOption(timing);
        settings.SetCustomTimeForAlert(time);
        settings.SetCurrentImage(picture);
    }

    // Writes the world into the store, with the target under test being the
    // desktop background or the lock screen.
    void Apply(const World& w, bool onBackground) {
        // Comes first because Make and MinutesFromNow count from the clock. Only the time of day
        // is replaced; date and time zone stay those of the fixture's day.
        SetNow(QDateTime(At(0, 0).date(), w.now, At(0, 0).timeZone()));
        bing.SetOptimalPictureSize(w.optimal);
        bing.SetRegionalDailyImagesSource(w.region);
        // Any type but Spotlight, Local included, writes its switches to the Bing container. The
        // Local case thus has alert, tile and auto-save switched on in a source that is not its
        // own.
        const bool spotlightSource = w.type == PictureType::WindowsSpotlight;
        SetSource(spotlightSource ? static_cast<IOnlineSourceSettingsContainer&>(spotlight)
                                  : static_cast<IOnlineSourceSettingsContainer&>(bing),
                  w.alert, w.tile, w.autosave, w.alertTiming, w.alertTime, Make(w.source));
        // Switches the source not under test off and empties it, so that nothing an earlier case
        // stored there reaches the answers.
        SetSource(spotlightSource ? static_cast<IOnlineSourceSettingsContainer&>(bing)
                                  : static_cast<IOnlineSourceSettingsContainer&>(spotlight),
                  false, false, false, TimeAlertOption::Automatic, 7h, nullptr);

        // The same World is written to either target through their common interface; the other
        // target takes the remaining role.
        ITargetSettingsContainer& target = onBackground ? static_cast<ITargetSettingsContainer&>(background)
                                                        : static_cast<ITargetSettingsContainer&>(lockscreen);
        ITargetSettingsContainer& other = onBackground ? static_cast<ITargetSettingsContainer&>(lockscreen)
                                                       : static_cast<ITargetSettingsContainer&>(background);
        target.SetSelectedOption(w.target);
        target.SetCurrentImage(Make(w.shown));
        target.SetChangeTimeSelectedOption(w.timing);
        target.SetCustomChangeTime(w.changeTime);
        // Without a pause this stores nullopt, which also clears the pause of an earlier case.
        target.SetDelayUpdateExpireDate(w.pauseMinutes ? std::optional<QDateTime>(MinutesFromNow(*w.pauseMinutes))
                                                       : std::nullopt);
        other.SetSelectedOption(w.other);
        // The other target never has a picture, so once it shows the archive its change is due at
        // once. The row for that case expects 0 for it.
        other.SetCurrentImage(nullptr);
        other.SetChangeTimeSelectedOption(PictureChangeTimingOption::Automatic);
        other.SetDelayUpdateExpireDate(std::nullopt);
    }

    // Hands over pointers to the fixture's containers, not copies, so a later write to them is
    // seen by a scheduler that already exists.
    PictureUpdateScheduler Scheduler(PictureType type) {
        return PictureUpdateScheduler(type, &background, &lockscreen, &bing, &spotlight, schedulerClock);
    }
};

// From 07:00:10 to 07:00 the next day is a full day of 1440 minutes less 10 seconds, about
// 1439.83.
const double TomorrowAtSevenFrom070010 = 1440.0 - 10.0 / 60.0;

} // namespace

// Every rule of the online-source scheduler, each case asked with the target
// under test as the desktop background and again as the lock screen.
TEST_F(PictureSchedulerTest, EveryDeltaFollowsEachRule) {
    // The change function edits a fresh default World, so a row names only what sets it apart, and
    // the first row changes nothing.
    struct Case {
        const char* name;
        std::function<void(World&)> change;
        Expected expected;
    };
    const Case cases[] = {
        {"a target shows the archive", [](World&) {}, {1380, 1380, Never, 1380, true}},
        {"nothing uses the source",
         [](World& w) { w.target = PictureSourceOption::System; },
         {Never, Never, Never, Never, false}},
        {"the single-picture option needs no sync",
         [](World& w) { w.target = PictureSourceOption::OneBing; },
         {Never, Never, Never, Never, false}},
        {"only the tile",
         [](World& w) { w.target = PictureSourceOption::System, w.tile = true; },
         {1380, Never, Never, 1380, true}},
        {"only auto-save",
         [](World& w) { w.target = PictureSourceOption::System, w.autosave = true; },
         {1380, Never, Never, 1380, true}},
        {"only the alert, not shown yet",
         [](World& w) { w.target = PictureSourceOption::System, w.alert = true; },
         {1380, Never, 0, 0, true}},
        {"the other target shows the archive, without a picture",
         [](World& w) { w.target = PictureSourceOption::System, w.other = PictureSourceOption::Bing; },
         {1380, Never, Never, 0, true, 0}},

        // The source's own picture.
        {"a missing current picture", [](World& w) { w.source.reset(); }, {0, 0, Never, 0, true}},
        {"an expired current picture", [](World& w) { w.source->endMinutes = -1; }, {0, 0, Never, 0, true}},
        {"valid for more than two days counts as expired",
         [](World& w) { w.source->endMinutes = 3000; },
         {0, 0, Never, 0, true}},
        {"starting later counts as expired", [](World& w) { w.source->startMinutes = 10; }, {0, 0, Never, 0, true}},
        {"an archive record that knows no market",
         [](World& w) { w.source->kind = w.shown->kind = Kind::ArchiveWithoutMarket; },
         {0, 0, Never, 0, true}},

        // When the archive is asked again.
        {"1920x1080 at an optimal 3840x2160: no new download",
         [](World& w) { w.optimal = QSizeF(3840, 2160); },
         {1380, 1380, Never, 1380, true}},
        {"1920x1080 at an optimal 2560x1440: new download",
         [](World& w) { w.optimal = QSizeF(2560, 1440); },
         {0, 0, Never, 0, true}},
        {"UHD at an optimal 2560x1440",
         [](World& w) {
             // The optimal size is the one at which 1920x1080 was due for a new download in the
             // row above. The comma joins both assignments into the loop's single statement, so
             // key and size change together on both pictures.
             w.optimal = QSizeF(2560, 1440);
             for (auto* p : {&*w.source, &*w.shown}) p->formatKey = QStringLiteral("UHD"), p->size = {3840, 2160};
         },
         {1380, 1380, Never, 1380, true}},
        {"1920x1200 at an optimal 2560x1440",
         [](World& w) {
             w.optimal = QSizeF(2560, 1440);
             // Smaller than the optimal size, yet not due. Falling short of the optimum is
             // therefore not enough to ask for a new download.
             for (auto* p : {&*w.source, &*w.shown}) p->formatKey = QStringLiteral("1920x1200"), p->size = {1920, 1200};
         },
         {1380, 1380, Never, 1380, true}},
        {"1920x1080 at an optimal 1920x1200",
         [](World& w) { w.optimal = QSizeF(1920, 1200); },
         {1380, 1380, Never, 1380, true}},
        {"the optimal size itself, under another key",
         [](World& w) {
             w.optimal = QSizeF(2560, 1440);
             // A key that no other row uses, with a size equal to the optimum: the matching size
             // is enough, whatever the key.
             for (auto* p : {&*w.source, &*w.shown}) p->formatKey = QStringLiteral("QHD"), p->size = {2560, 1440};
         },
         {1380, 1380, Never, 1380, true}},
        {"no format at an optimal 2560x1440",
         [](World& w) {
             // The empty keys make Make leave both formats unset, and an archive picture of
             // unknown format is due at this optimal size.
             w.optimal = QSizeF(2560, 1440);
             w.source->formatKey = w.shown->formatKey = QString();
         },
         {0, 0, Never, 0, true}},
        {"another market",
         [](World& w) { w.source->market = w.shown->market = QStringLiteral("en-GB"); },
         {0, 0, Never, 0, true}},
        {"a market that differs only in case",
         [](World& w) { w.source->market = w.shown->market = QStringLiteral("EN-us"); },
         {0, 0, Never, 0, true}},
        {"the market of the chosen region",
         [](World& w) {
             // The counterpart of the row with another market: the same en-GB pictures are due
             // under the USA region and kept under UK, so the chosen region decides which market
             // is expected.
             w.region = BingRegionalSource::UK;
             w.source->market = w.shown->market = QStringLiteral("en-GB");
         },
         {1380, 1380, Never, 1380, true}},

        // The target's change.
        {"the target has no picture", [](World& w) { w.shown.reset(); }, {1380, 0, Never, 0, true}},
        {"the target's picture expired", [](World& w) { w.shown->endMinutes = -1; }, {1380, 0, Never, 0, true}},
        {"only the target's picture needs a new download",
         [](World& w) { w.shown->market = QStringLiteral("de-DE"); },
         {1380, 0, Never, 0, true}},
        {"paused for 90 more minutes", [](World& w) { w.pauseMinutes = 90; }, {1380, 90, Never, 90, true}},
        {"paused, but no picture", [](World& w) { w.pauseMinutes = 90, w.shown.reset(); }, {1380, 0, Never, 0, true}},
        {"paused, showing another source's picture",
         [](World& w) { w.pauseMinutes = 90, w.shown->kind = Kind::Spotlight; },
         {1380, 90, Never, 90, true}},
        {"a pause that ended", [](World& w) { w.pauseMinutes = -5; }, {1380, 1380, Never, 1380, true}},
        {"07:00 asked at 06:58:30",
         [](World& w) { w.timing = PictureChangeTimingOption::SpecificTime; },
         {1380, 1.5, Never, 1.5, true}},
        {"07:00 asked at 06:59:30",
         [](World& w) { w.timing = PictureChangeTimingOption::SpecificTime, w.now = QTime(6, 59, 30); },
         {1380, 0.5, Never, 0.5, true}},
        {"07:00 asked at 06:58:30, picture expired: still ahead today",
         [](World& w) { w.timing = PictureChangeTimingOption::SpecificTime, w.shown->endMinutes = -1; },
         {1380, 1.5, Never, 1.5, true}},
        {"07:00 asked at 07:00:10: tomorrow",
         [](World& w) { w.timing = PictureChangeTimingOption::SpecificTime, w.now = QTime(7, 0, 10); },
         {1380, TomorrowAtSevenFrom070010, Never, 1380, true}},
        {"07:00 asked at 07:00:10, picture expired before 07:00",
         [](World& w) {
             w.timing = PictureChangeTimingOption::SpecificTime, w.now = QTime(7, 0, 10);
             // Two minutes before 07:00:10 is 06:58:10. The picture had already expired when
             // today's 07:00 came, and that change has not happened, so it is due now and does not
             // wait for tomorrow.
             w.shown->endMinutes = -2; // 06:58:10
         },
         {1380, 0, Never, 0, true}},
        {"07:00 asked at 07:00:10, picture expired at 07:00 itself",
         [](World& w) {
             w.timing = PictureChangeTimingOption::SpecificTime, w.now = QTime(7, 0, 10);
             // Ten seconds back is exactly 07:00:00. Expiry at the very moment of the change still
             // counts as expired by then, so the answer is 0.
             w.shown->endMinutes = -10.0 / 60; // 07:00:00
         },
         {1380, 0, Never, 0, true}},
        {"07:00 asked at 07:00:10, picture expired after 07:00",
         [](World& w) {
             w.timing = PictureChangeTimingOption::SpecificTime, w.now = QTime(7, 0, 10);
             // Five seconds back is 07:00:05. The picture was still valid at 07:00, so the change
             // waits for tomorrow although the picture has expired by now. Sync stays at 1380,
             // when the source's picture ends.
             w.shown->endMinutes = -5.0 / 60; // 07:00:05
         },
         {1380, TomorrowAtSevenFrom070010, Never, 1380, true}},
        {"22:15 asked at 06:58:30: fractions kept",
         [](World& w) { w.timing = PictureChangeTimingOption::SpecificTime, w.changeTime = 22h + 15min; },
         {1380, 916.5, Never, 916.5, true}},

        // Windows Spotlight.
        {"a Spotlight target holding an archive picture",
         [](World& w) {
             // The target's picture keeps its archive kind. It is still valid, but it is not from
             // the source the target shows, so the change is due at once.
             w.type = PictureType::WindowsSpotlight, w.target = PictureSourceOption::WindowsSpotlight;
             w.source->kind = Kind::Spotlight;
         },
         {1380, 0, Never, 0, true}},
        {"a Spotlight target with its own picture; the archive's sizes do not count",
         [](World& w) {
             w.type = PictureType::WindowsSpotlight, w.target = PictureSourceOption::WindowsSpotlight;
             w.source->kind = w.shown->kind = Kind::Spotlight;
             // This size would make the default archive picture due. With Spotlight pictures the
             // answers stay at 1380.
             w.optimal = QSizeF(2560, 1440);
         },
         {1380, 1380, Never, 1380, true}},
        {"the Spotlight scheduler while the target shows the archive",
         [](World& w) { w.type = PictureType::WindowsSpotlight, w.source->kind = Kind::Spotlight; },
         {Never, Never, Never, Never, false}},
        {"the single Spotlight picture option",
         [](World& w) {
             // The type matches the target's option in name, but a single picture is not followed
             // by later ones, so nothing is planned.
             w.type = PictureType::WindowsSpotlight, w.target = PictureSourceOption::OneWindowsSpotlight;
             w.source->kind = w.shown->kind = Kind::Spotlight;
         },
         {Never, Never, Never, Never, false}},
        {"a Local scheduler needs nothing",
         [](World& w) {
             w.type = PictureType::Local, w.target = PictureSourceOption::Slideshow;
             // All three switches are on, each of which would make sync required for the archive's
             // scheduler. The Local scheduler must answer Never in spite of them.
             w.alert = w.tile = w.autosave = true;
         },
         {Never, Never, Never, Never, false}},

        // The new-picture alert.
        {"alert as it comes, not shown yet", [](World& w) { w.alert = true; }, {1380, 1380, 0, 0, true}},
        {"alert as it comes, shown",
         [](World& w) { w.alert = true, w.source->hint = true; },
         {1380, 1380, 1380, 1380, true}},
        {"alert as it comes, shown, picture expired",
         [](World& w) { w.alert = true, w.source->hint = true, w.source->endMinutes = -1; },
         {0, 0, Never, 0, true}},
        {"alert, no current picture", [](World& w) { w.alert = true, w.source.reset(); }, {0, 0, 0, 0, true}},
        {"alert at 07:00 asked at 06:58:30, not shown",
         [](World& w) { w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime; },
         {1380, 1380, 1.5, 1.5, true}},
        {"alert at 07:00 asked at 06:58:30, shown",
         [](World& w) { w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime, w.source->hint = true; },
         {1380, 1380, 1441.5, 1380, true}},
        {"alert at 07:00 asked at 07:00:10, not shown",
         [](World& w) { w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime, w.now = QTime(7, 0, 10); },
         {1380, 1380, 0, 0, true}},
        {"alert at 07:00 asked at 07:00:10, shown",
         [](World& w) {
             // Today's alert time passed ten seconds ago. With the alert shown the next one is
             // tomorrow at 07:00; the row above, not shown, expects it at once.
             w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime, w.now = QTime(7, 0, 10);
             w.source->hint = true;
         },
         {1380, 1380, TomorrowAtSevenFrom070010, 1380, true}},
        {"alert at 22:15 asked at 06:58:30, shown",
         [](World& w) {
             w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime, w.alertTime = 22h + 15min;
             // From 06:58:30 to 22:15 is 916.5 minutes, and a shown alert moves one day on, to
             // 2356.5. The picture must last longer than that, or its own end would set the sync.
             // With its start 60 minutes ago, 2820 makes exactly 2880 minutes, the two days that
             // are still accepted, while 3000 in an earlier row is too long.
             w.source->hint = true, w.source->endMinutes = 2820; // two days long, still valid
         },
         {2820, 2820, 916.5 + 1440, 916.5 + 1440, true}},
        {"alert at a time ignores the pause",
         [](World& w) { w.alert = true, w.alertTiming = TimeAlertOption::SpecificTime, w.pauseMinutes = 600; },
         {1380, 600, 1.5, 1.5, true}},
    };

    // Each row runs once per target, so a rule that holds for only one of them shows up as a
    // failure naming that target.
    for (const bool onBackground : {true, false}) {
        for (const auto& c : cases) {
            // Built anew for each run, so one row's change does not leak into the next.
            World world;
            c.change(world);
            Apply(world, onBackground);
            const auto scheduler = Scheduler(world.type);
            const std::string what = std::string(c.name) + (onBackground ? " (background)" : " (lock screen)");
            // The scheduler's questions name the real targets, so the roles of the row are mapped
            // back here: change is for the target under test, other for the remaining one.
            const double change =
                onBackground ? scheduler.DeltaOfNextBackgroundChange() : scheduler.DeltaOfNextLockscreenChange();
            const double other =
                onBackground ? scheduler.DeltaOfNextLockscreenChange() : scheduler.DeltaOfNextBackgroundChange();
            EXPECT_EQ(scheduler.IsSyncRequired(), c.expected.required) << what;
            // Compares with a tolerance of a few rounding steps, needed for values such as 10.0 /
            // 60.0 that have no exact binary form.
            EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextPicture(), c.expected.picture) << what;
            EXPECT_DOUBLE_EQ(change, c.expected.change) << what;
            EXPECT_DOUBLE_EQ(other, c.expected.other) << what;
            EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextAlert(), c.expected.alert) << what;
            EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), c.expected.sync) << what;
        }
    }
}

// The scheduler keeps nothing: a change of the settings or of the time is in
// the next answer.
TEST_F(PictureSchedulerTest, AnswersFollowTheSettingsAndTheClock) {
    Apply(World{}, true);
    // Made once and asked after every step below, so an answer stored at construction or at the
    // first question would fail.
    const auto scheduler = Scheduler(PictureType::Bing);
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), 1380);
    // Eighty minutes on, the picture that ended in 1380 minutes ends in 1300.
    SetNow(MinutesFromNow(80));
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), 1300);
    // The stored 1920x1080 picture no longer suits the optimal size, so the sync is due although
    // the picture is still valid.
    bing.SetOptimalPictureSize(QSizeF(2560, 1440));
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), 0);
    // The other target shows the system's picture, so with this change nothing uses the archive
    // any more. Never then takes the place of the 0, even though the picture still does not suit.
    background.SetSelectedOption(PictureSourceOption::Slideshow);
    EXPECT_FALSE(scheduler.IsSyncRequired());
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextSync(), Never);
}

// A broken stored time fails the question clearly and leaves the value.
TEST_F(PictureSchedulerTest, BrokenChosenTimeFails) {
    World world;
    // The negative time passes through the setter unchecked and is refused only when the alert is
    // asked about. The timing has to be SpecificTime for the stored time to be used.
    world.alert = true, world.alertTiming = TimeAlertOption::SpecificTime, world.alertTime = -5min;
    Apply(world, true);
    const auto scheduler = Scheduler(PictureType::Bing);
    EXPECT_THROW(scheduler.DeltaOfNextAlert(), Platform::ArgumentOutOfRangeException);
    // The failed question must not correct or reset the setting.
    EXPECT_EQ(bing.CustomTimeForAlert(), Platform::TimeSpan(-5min));
    // The background's change does not depend on the alert's time, so it is still answered.
    EXPECT_DOUBLE_EQ(scheduler.DeltaOfNextBackgroundChange(), 1380) << "the other answers still stand";
}

// Each call replaces one pointer by null and leaves the others valid, so the name that is reported
// can only come from that argument.
TEST_F(PictureSchedulerTest, NullArgumentsAreRefusedByName) {
    const auto type = PictureType::Bing;
    ExpectNullRefused([&] { PictureUpdateScheduler(type, nullptr, &lockscreen, &bing, &spotlight, schedulerClock); },
                      "settingsBackground");
    ExpectNullRefused([&] { PictureUpdateScheduler(type, &background, nullptr, &bing, &spotlight, schedulerClock); },
                      "settingsLockscreen");
    ExpectNullRefused(
        [&] { PictureUpdateScheduler(type, &background, &lockscreen, nullptr, &spotlight, schedulerClock); },
        "settingsBing");
    ExpectNullRefused([&] { PictureUpdateScheduler(type, &background, &lockscreen, &bing, nullptr, schedulerClock); },
                      "settingsWinSpotlight");
    ExpectNullRefused([&] { PictureUpdateScheduler(type, &background, &lockscreen, &bing, &spotlight, nullptr); },
                      "clock");
}

// The component's constructor and activation read the application's own
// containers; a type outside the component's enumeration is refused.
TEST_F(PictureSchedulerTest, ComponentTypesAndTheApplicationsSettings) {
    // These are the application's own containers, not the fixture's members used by Apply, so this
    // test has to set what it needs by hand.
    auto* lock = Data::Settings::LockscreenSettingsContainer();
    auto* source = Data::Settings::WinSpotlightSettingsContainer();
    // With the background on the system's picture, only the lock screen can give the Spotlight
    // scheduler something to do.
    Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(PictureSourceOption::System);
    lock->SetSelectedOption(PictureSourceOption::WindowsSpotlight);
    Pic pic;
    pic.kind = Kind::Spotlight;
    // The source and the lock screen get separate pictures with the same validity, so both end in
    // 1380 minutes and neither is due earlier.
    source->SetCurrentImage(Make(pic));
    lock->SetCurrentImage(Make(pic));

    // This constructor takes only the type. An answer of exactly 1380 also shows that it reads the
    // time from which MinutesFromNow counted.
    const PictureUpdateScheduler spotlightScheduler(TaskPictureType::WindowsSpotlight);
    EXPECT_TRUE(spotlightScheduler.IsSyncRequired());
    EXPECT_DOUBLE_EQ(spotlightScheduler.DeltaOfNextLockscreenChange(), 1380);
    EXPECT_DOUBLE_EQ(spotlightScheduler.DeltaOfNextBackgroundChange(), Never);

    // Neither target shows the archive here, and the test switches on nothing in the Bing
    // settings.
    EXPECT_FALSE(PictureUpdateScheduler(TaskPictureType::Bing).IsSyncRequired());
    const auto local = PictureUpdateScheduler::CreatePictureUpdateScheduler(TaskPictureType::Local);
    EXPECT_FALSE(local->IsSyncRequired());
    EXPECT_DOUBLE_EQ(local->DeltaOfNextSync(), Never);
    const auto activated = PictureUpdateScheduler::CreatePictureUpdateScheduler(TaskPictureType::WindowsSpotlight);
    EXPECT_DOUBLE_EQ(activated->DeltaOfNextSync(), 1380);

    // One value above the enumeration and one below it, so that a check of only one bound would
    // fail.
    for (const int value : {3, -1}) {
        try {
            PictureUpdateScheduler(static_cast<TaskPictureType>(value));
            // Reached only when the constructor did not throw. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << value << " accepted";
        } catch (const Platform::NotSupportedException& e) {
            // The message is the bare number, so the refused value can be read from it.
            EXPECT_EQ(e.Message(), QString::number(value));
        }
        // The factory has to refuse the same values as the constructor.
        EXPECT_THROW(PictureUpdateScheduler::CreatePictureUpdateScheduler(static_cast<TaskPictureType>(value)),
                     Platform::NotSupportedException);
    }
}
