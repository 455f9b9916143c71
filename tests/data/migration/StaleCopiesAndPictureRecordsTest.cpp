/*
 * Covers the later migration steps: dropping copies from the part of the store that isn't in use,
 * filling in picture sizes, renaming links, moving old picture records and replacing a retired
 * market. One large table runs steps directly from a given version, twice where they succeed, to
 * show that a second run changes nothing. Two further tests drive complete runs, which either stop
 * and keep the version or report a failure and continue. The last one follows a lasting failure
 * through repeated runs, where the kept reason, the program version and the caller's policy decide
 * whether the steps run again.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/Extensions.h"
#include "data/migration/DataMigrationStepException.h"
#include "tests/data/migration/ContainerNames.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Brightmere::Test::Containers;
using namespace Quorvel::BrightmereApp;

namespace {

const QSizeF kLandscape(1920, 1080);
const QSizeF kPortrait(1080, 1920);

// Entries in more override the basic fields, such as a case's own "Title", or add to them.
OldRecord Spotlight(OldRecord more = {}) {
    OldRecord record{{"PictureType", std::int32_t(1)}, {"Title", "Dunes"}};
    for (const auto& [k, v] : more) record.set(k, v);
    return record;
}
OldRecord Bing(OldRecord more = {}) {
    OldRecord record{{"PictureType", std::int32_t(0)}, {"Title", "Lighthouse"}};
    for (const auto& [k, v] : more) record.set(k, v);
    return record;
}

struct Case {
    const char* name;
    QStringList steps;
    std::uint32_t from;
    QStringList roamingOff; // containers whose values live in their local part
    StoredValues before;
    StoredValues after;
    bool fails = false;
};

// With roaming on, the local copies are removed, otherwise the roaming ones, even if the part in
// use holds no such key. The network step looks at the background's own switch: with roaming on
// for kBg and off for kNet, kBg loses its local DoNotUseCellularConnection, while the network
// container keeps both of its copies.
const QStringList kStale = {"V0037_BackgroundMigration", "V0037_LockscreenMigration", "V0037_BingMigration",
                            "V0037_WinSpotlightMigration", "V0037_NetworkMigration"};
// The shape of the Spotlight container's OptimalPictureSize decides for the targets too: 1366x768
// is wider than tall and gives 1920x1080, while 1080x1920 and the square 1200x1200 give 1080x1920.
// Sizes are filled in one by one, so a record with only a native size keeps it and gets the other.
// Bing records are skipped.
const QStringList kSizes = {"V0038_WinSpotlightMigration", "V0038_BackgroundMigration", "V0038_LockscreenMigration"};

// The keys that the stale-copy steps remove from a target's unused part. LastLocalPicture is not
// among them and stays.
StoredValues TargetKeys(StorePart part, const QString& container) {
    return {{part, container, "SelectedOption", std::int32_t(1)},
            {part, container, "PictureFitOption", std::int32_t(4)},
            {part, container, "SlideshowTimingOption", std::int32_t(2)},
            {part, container, "IsRandomSlideshow", true}};
}
// RegionalDailyImagesSource has to remain the last entry: the cases use back() to expect it,
// because the Spotlight step leaves this key in the unused part while the Bing step removes it.
StoredValues DailyKeys(StorePart part, const QString& container) {
    return {{part, container, "IsAppTileUseDailyImage", true},
            {part, container, "IsThrowAlertWhenNewImageAvailableEnabled", false},
            {part, container, "IsAutosaveImage", true},
            {part, container, "AlertSelectedOption", std::int32_t(1)},
            {part, container, "CustomTimeForAlert", Platform::TimeSpan(std::chrono::hours(8))},
            {part, container, "RegionalDailyImagesSource", std::int32_t(3)}};
}
// Takes the first list by value, so a named list such as spotlightDaily is not changed by joining.
StoredValues operator+(StoredValues a, const StoredValues& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(OldStoreTest, StaleCopiesSizesLinksRecordsAndMarketsTakeTheirCurrentForm) {
    const QStringList links = {"V0041_PicturesDataMigration"};
    const QStringList record = {"V0043_PicturesDataMigration"};
    // Only a 32-bit 9999 in the part in use becomes 0. The same number as text or as a 64-bit
    // value is left alone without an exception, unlike a wrong-typed picture type in the size
    // steps.
    const QStringList market = {"V0045_BingMigration"};
    const auto R = StorePart::Roaming;
    const auto L = StorePart::Local;
    const StoredValues spotlightDaily = DailyKeys(L, kSpot);
    const std::vector<Case> cases = {
        {"roaming on: the local copies go, the roaming values and other keys stay",
         kStale,
         36,
         {},
         TargetKeys(L, kBg) + TargetKeys(R, kBg) + TargetKeys(L, kLs) + DailyKeys(L, kBing) + DailyKeys(R, kBing) +
             spotlightDaily + StoredValues{Local(kBg, "LastLocalPicture", "a.jpg")},
         TargetKeys(R, kBg) + DailyKeys(R, kBing) +
             StoredValues{spotlightDaily.back(), Local(kBg, "LastLocalPicture", "a.jpg")}},
        {"roaming off: the roaming copies go",
         kStale,
         36,
         {kBg, kLs, kBing, kSpot},
         TargetKeys(L, kBg) + TargetKeys(R, kBg) + TargetKeys(R, kLs) + DailyKeys(L, kBing) + DailyKeys(R, kBing) +
             DailyKeys(R, kSpot),
         TargetKeys(L, kBg) + DailyKeys(L, kBing) + StoredValues{DailyKeys(R, kSpot).back()}},
        {"the cellular choice goes from the background's unused part only",
         kStale,
         36,
         {kNet},
         {Local(kBg, "DoNotUseCellularConnection", true), Roaming(kBg, "DoNotUseCellularConnection", false),
          Local(kNet, "DoNotUseCellularConnection", true), Roaming(kNet, "DoNotUseCellularConnection", true)},
         {Roaming(kBg, "DoNotUseCellularConnection", false), Local(kNet, "DoNotUseCellularConnection", true),
          Roaming(kNet, "DoNotUseCellularConnection", true)}},
        {"a landscape reference gives landscape sizes",
         kSizes,
         36,
         {},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1366, 768)), Local(kSpot, "CurrentImage", Spotlight()),
          Local(kBg, "CurrentImage", Spotlight()), Local(kLs, "CurrentImage", Bing())},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1366, 768)),
          Local(kSpot, "CurrentImage", Spotlight({{"NativePictureSize", kLandscape}, {"PictureSize", kLandscape}})),
          Local(kBg, "CurrentImage", Spotlight({{"NativePictureSize", kLandscape}, {"PictureSize", kLandscape}})),
          Local(kLs, "CurrentImage", Bing())}},
        {"a portrait reference gives portrait sizes",
         kSizes,
         36,
         {},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1080, 1920)), Local(kLs, "CurrentImage", Spotlight())},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1080, 1920)),
          Local(kLs, "CurrentImage", Spotlight({{"NativePictureSize", kPortrait}, {"PictureSize", kPortrait}}))}},
        {"a square reference gives portrait sizes; present sizes stay",
         kSizes,
         36,
         {},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1200, 1200)),
          Local(kSpot, "CurrentImage", Spotlight({{"NativePictureSize", QSizeF(3840, 2160)}})),
          Local(kBg, "CurrentImage", Spotlight({{"NativePictureSize", QSizeF(1, 2)}, {"PictureSize", QSizeF(3, 4)}}))},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1200, 1200)),
          Local(kSpot, "CurrentImage",
                Spotlight({{"NativePictureSize", QSizeF(3840, 2160)}, {"PictureSize", kPortrait}})),
          Local(kBg, "CurrentImage", Spotlight({{"NativePictureSize", QSizeF(1, 2)}, {"PictureSize", QSizeF(3, 4)}}))}},
        {"without a reference, the display size of the general settings",
         kSizes,
         36,
         {},
         {Local(kSpot, "CurrentImage", Spotlight())},
         {Local(kSpot, "CurrentImage", Spotlight({{"NativePictureSize", kLandscape}, {"PictureSize", kLandscape}}))}},
        {"a target's picture type stored as text",
         {"V0038_BackgroundMigration"},
         36,
         {},
         {Local(kBg, "CurrentImage", OldRecord{{"PictureType", "1"}})},
         {Local(kBg, "CurrentImage", OldRecord{{"PictureType", "1"}})},
         true},
        {"the copyright link is the description link in every current picture",
         links,
         36,
         {},
         {Local(kBg, "CurrentImage", Bing({{"CopyrightLink", "https://a.example/1"}})),
          Local(kLs, "CurrentImage",
                Bing({{"CopyrightLink", "https://a.example/2"}, {"DescriptionLink", "https://old"}})),
          Local(kBing, "CurrentImage", Bing({{"CopyrightLink", "https://a.example/3"}})),
          Local(kSpot, "CurrentImage", Spotlight({{"CopyrightLink", "https://a.example/4"}}))},
         {Local(kBg, "CurrentImage", Bing({{"DescriptionLink", "https://a.example/1"}})),
          Local(kLs, "CurrentImage", Bing({{"DescriptionLink", "https://a.example/2"}})),
          Local(kBing, "CurrentImage", Bing({{"DescriptionLink", "https://a.example/3"}})),
          Local(kSpot, "CurrentImage", Spotlight({{"DescriptionLink", "https://a.example/4"}}))}},
        {"a blank copyright link removes both; records without one stay",
         links,
         36,
         {},
         {Local(kBg, "CurrentImage", Bing({{"CopyrightLink", "  "}, {"DescriptionLink", "https://old"}})),
          Local(kLs, "CurrentImage", Bing({{"DescriptionLink", "https://kept"}})),
          Local(kBing, "CurrentLocalImage", Bing({{"CopyrightLink", "https://other"}}))},
         {Local(kBg, "CurrentImage", Bing()), Local(kLs, "CurrentImage", Bing({{"DescriptionLink", "https://kept"}})),
          Local(kBing, "CurrentLocalImage", Bing({{"CopyrightLink", "https://other"}}))}},
        {"the targets' old record replaces their current picture",
         record,
         42,
         {},
         {Local(kBg, "CurrentBingImage", Bing({{"Title", "Old"}})), Local(kBg, "CurrentImage", Bing()),
          Local(kLs, "CurrentImage", Spotlight()), Local(kBing, "CurrentBingImage", Bing())},
         {Local(kBg, "CurrentImage", Bing({{"Title", "Old"}})), Local(kLs, "CurrentImage", Spotlight()),
          Local(kBing, "CurrentBingImage", Bing())}},
        {"a run from before 41 converts the moved record as it converted the current ones",
         record,
         36,
         {},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1080, 1920)),
          Local(kBg, "CurrentBingImage", Bing({{"CopyrightLink", "https://a.example/1"}})),
          Local(kLs, "CurrentBingImage", Spotlight({{"CopyrightLink", "https://a.example/2"}}))},
         {Local(kSpot, "OptimalPictureSize", QSizeF(1080, 1920)),
          Local(kBg, "CurrentImage", Bing({{"DescriptionLink", "https://a.example/1"}})),
          Local(kLs, "CurrentImage",
                Spotlight({{"DescriptionLink", "https://a.example/2"},
                           {"NativePictureSize", kPortrait},
                           {"PictureSize", kPortrait}}))}},
        {"a record the conversions fail on moves as stored; the other target's move goes on",
         record,
         36,
         {},
         {Local(kBg, "CurrentBingImage", OldRecord{{"PictureType", true}}),
          Local(kLs, "CurrentBingImage", Bing({{"CopyrightLink", "https://a.example/2"}}))},
         {Local(kBg, "CurrentImage", OldRecord{{"PictureType", true}}),
          Local(kLs, "CurrentImage", Bing({{"DescriptionLink", "https://a.example/2"}}))}},
        {"a run from 42 moves the record as it is",
         record,
         42,
         {},
         {Local(kLs, "CurrentBingImage", Bing({{"CopyrightLink", "https://a.example/2"}}))},
         {Local(kLs, "CurrentImage", Bing({{"CopyrightLink", "https://a.example/2"}}))}},
        {"the market 9999 becomes Auto where it lives",
         market,
         44,
         {},
         {Roaming(kBing, "RegionalDailyImagesSource", 9999), Local(kBing, "RegionalDailyImagesSource", 9999)},
         {Roaming(kBing, "RegionalDailyImagesSource", 0), Local(kBing, "RegionalDailyImagesSource", 9999)}},
        {"the market 9999 in the local part, roaming off",
         market,
         44,
         {kBing},
         {Local(kBing, "RegionalDailyImagesSource", 9999)},
         {Local(kBing, "RegionalDailyImagesSource", 0)}},
        {"other markets and types stay",
         market,
         44,
         {},
         {Roaming(kBing, "RegionalDailyImagesSource", 13)},
         {Roaming(kBing, "RegionalDailyImagesSource", 13)}},
        {"the market as text stays",
         market,
         44,
         {},
         {Roaming(kBing, "RegionalDailyImagesSource", "9999")},
         {Roaming(kBing, "RegionalDailyImagesSource", "9999")}},
        {"the market as a 64-bit number stays",
         market,
         44,
         {},
         {Roaming(kBing, "RegionalDailyImagesSource", std::int64_t(9999))},
         {Roaming(kBing, "RegionalDailyImagesSource", std::int64_t(9999))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        for (const QString& name : c.roamingOff) SetRoaming(name, false);
        WriteStored(c.before);

        bool failed = false;
        for (const QString& step : c.steps) {
            try {
                // The start version matters beyond whether the step is due: the same record step
                // converts from 36 and merely moves from 42.
                RealStep(step).Run(c.from);
            } catch (const Platform::InvalidCastException&) {
                failed = true;
                break;
            }
        }

        EXPECT_EQ(failed, c.fails);
        // The complete store is compared, so a case also fails on a leftover old key or an extra
        // value.
        EXPECT_EQ(StoreLines(), Lines(c.after));
        if (c.fails) continue;
        // Run again over what they made, the steps change nothing.
        for (const QString& step : c.steps) RealStep(step).Run(c.from);
        // For the record step this holds because CurrentBingImage is gone after the first run, so
        // there is nothing left to move over CurrentImage.
        EXPECT_EQ(StoreLines(), Lines(c.after));
    }
}

TEST_F(OldStoreTest, FailuresFromVersion40OnAreReportedAndTheRunGoesOn) {
    struct FailCase {
        const char* name;
        std::uint32_t from;
        StoredValues before;
        std::string step;
        std::string recovery;
        std::uint32_t versionAfter;
    };
    // Both runs start at 36 and meet a PictureType of the wrong type. In the first a size step
    // throws and the run ends with the version still 36. In the second the record step handles the
    // failure, reports "Success" as its recovery, and the run goes on to 45.
    const std::vector<FailCase> cases = {
        {"a Spotlight size step ends the run",
         36,
         {Local(kLs, "CurrentImage", OldRecord{{"PictureType", "1"}})},
         "LockscreenMigration",
         "NotImplemented",
         36},
        {"a moved record that cannot be converted",
         36,
         {Local(kBg, "CurrentBingImage", OldRecord{{"PictureType", true}})},
         "PicturesDataMigration",
         "Success",
         45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        WriteStored(c.before);

        const auto failure = MigrateFrom(c.from);

        // 45 is the version a completed run reaches, so any other expected version marks a run
        // that was cut short.
        const bool fatal = c.versionAfter != 45;
        EXPECT_EQ(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(failure), fatal);
        EXPECT_EQ(StoredVersion(), c.versionAfter);
        const auto reports = All("error:DME001");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["properties"]["MigrationRecoveryState"], c.recovery);
        EXPECT_EQ(reports[0]["properties"]["StepName"], c.step);
        // The step's own report appears in both cases, this one only when the run as a whole
        // fails.
        EXPECT_EQ(All("error:DME004").size(), fatal ? 1u : 0u);
    }
}

// A conversion that fails for good (a picture type stored as text) is kept
// with its step and versions: a background run of the same program version
// fails at once with that reason, without running a step again; the window's
// start and another program version try again. Nothing stored is cleared.
TEST_F(OldStoreTest, AConversionThatFailedForGoodIsNotRedoneByEveryBackgroundRun) {
    using Engine = Migration::DataMigrationEngine;
    const StoredValues before = {Local(kLs, "CurrentImage", OldRecord{{"PictureType", "1"}})};
    FreshStore();
    WriteStored(before);
    // The engine gets no start version from the call, so it has to be stored beforehand.
    StoreVersion(36);
    const QStringList stored = StoreLines();
    int runs = 0; // the engines made, one per run of the steps
    // The registry is requested only when steps are about to run, so the counter tells a real
    // attempt from a run that fails at once with the kept reason.
    const Engine::MigrationSource counted = [&runs] {
        ++runs;
        return Migration::CreateRegistry();
    };
    // Hands the failure back as a value instead of letting it end the test; nullptr means the
    // migration succeeded.
    const auto migrate = [&](Engine::EarlierFailure policy) -> std::exception_ptr {
        try {
            Platform::WaitFor(Engine::MigrateAsync({}, counted, policy));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    };
    const auto message = [](const std::exception_ptr& failure) {
        const auto e = Platform::ToException(failure);
        return e ? e->Message() : QString();
    };

    Core::Application::SetProgramVersion(QStringLiteral("3.2.1"));
    // FailAtOnce still runs the steps here, because no failure has been kept yet.
    const auto first = migrate(Engine::EarlierFailure::FailAtOnce);
    ASSERT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(first));
    EXPECT_EQ(runs, 1);
    const auto firstReports = All("error:DME001").size();

    // The next background run: at once, naming the step, nothing run or reported by a step.
    const auto second = migrate(Engine::EarlierFailure::FailAtOnce);
    ASSERT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(second));
    EXPECT_EQ(runs, 1);
    // The step named is the one at version 38, although the stored version stays at 36, where the
    // run started.
    EXPECT_TRUE(message(second).contains(QStringLiteral("at step LockscreenMigration (version 38)")))
        << message(second).toStdString();
    EXPECT_TRUE(message(second).contains(QStringLiteral("3.2.1")));
    // Compared with the count after the first run, since that run left its own report.
    EXPECT_EQ(All("error:DME001").size(), firstReports);
    EXPECT_EQ(StoredVersion(), 36u);
    EXPECT_EQ(StoreLines(), stored) << "nothing stored is cleared";

    // The window's start tries again.
    EXPECT_TRUE(migrate(Engine::EarlierFailure::Retry));
    EXPECT_EQ(runs, 2);
    // So does another program version, in the background too.
    Core::Application::SetProgramVersion(QStringLiteral("3.2.2"));
    // The steps run and fail again, and the failure is now kept for 3.2.2. The next call under the
    // same version therefore fails at once and the counter stays at 3.
    EXPECT_TRUE(migrate(Engine::EarlierFailure::FailAtOnce));
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(migrate(Engine::EarlierFailure::FailAtOnce));
    EXPECT_EQ(runs, 3);

    // Once the value is mended the conversion succeeds and the kept failure goes.
    WriteStored({Local(kLs, "CurrentImage", Spotlight())});
    EXPECT_FALSE(migrate(Engine::EarlierFailure::Retry));
    EXPECT_EQ(StoredVersion(), 45u);
    // Winds the version back so that there are steps to run again. Program version and policy are
    // those that failed at once above, so success shows that the kept failure was cleared.
    StoreVersion(36);
    EXPECT_FALSE(migrate(Engine::EarlierFailure::FailAtOnce)) << "no failure is kept any more";
    // Three attempts before the value was mended, the successful Retry and the run just made.
    EXPECT_EQ(runs, 5);
    // The program version is set on the application, not in the store, so it is cleared here
    // rather than left for later tests.
    Core::Application::SetProgramVersion(QString());
}
