/*
 * Checks the migration steps that rename settings keys, replace retired option values and repair
 * folder or source choices, and what a whole run does when such a step meets a value of the wrong
 * type. Tables of cases list the store before and after; each case starts from a fresh store, runs
 * its steps and compares the complete result. Settings live in a roaming or a local part depending
 * on the container's roaming switch, so many cases fill both parts to show which one a step works
 * on. Clock and picture loader are replaced where the outcome depends on them, and reset at the
 * end.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "data/Settings.h"
#include "data/migration/DataMigrationEngine.h"
#include "data/migration/DataMigrationStepException.h"
#include "platform/Clock.h"
#include "tests/data/RecordPicture.h"
#include "tests/data/migration/ContainerNames.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Brightmere::Test::Containers;
using namespace Quorvel::BrightmereApp;
using Data::Pictures::PictureType;

namespace {

// Entries in more are set last, so they add to the two basic fields or override them.
OldRecord Picture(PictureType type, OldRecord more = {}) {
    OldRecord record{{"PictureType", std::int32_t(type)}, {"Title", "Harbour"}};
    for (const auto& [k, v] : more) record.set(k, v);
    return record;
}

// Any name other than kNet and kBg yields the lockscreen container, so a new container name needs
// its own line here. The casts are to references: a container without this base throws
// std::bad_cast.
Data::Containers::SettingsContainerBase& ContainerNamed(const QString& name) {
    using Base = Data::Containers::SettingsContainerBase;
    if (name == kNet) return dynamic_cast<Base&>(*Data::Settings::NetworkSettingsContainer());
    if (name == kBg) return dynamic_cast<Base&>(*Data::Settings::BackgroundSettingsContainer());
    return dynamic_cast<Base&>(*Data::Settings::LockscreenSettingsContainer());
}

struct Case {
    const char* name;
    QStringList steps;
    QStringList roamingOff; // containers whose values live in their local part
    StoredValues before;
    StoredValues after;
    QStringList changed; // containers whose usage snapshot is due afterwards
    // Set when a step is to throw InvalidCastException; the store must then still equal after,
    // which those cases give the same values as before.
    bool fails = false;
};

} // namespace

TEST_F(OldStoreTest, KeysRenamedAndRetiredOptionsReplacedInThePartInUse) {
    // The value moves to the new key unchanged, true to true and false to false, and only in the
    // part in use: with roaming on, a local UseWiFiOnly stays. Without the old key nothing is
    // written or marked as changed, and text instead of a bool throws.
    const QStringList network = {"V0027_NetworkMigration"};
    // These steps work on the local part even with roaming on; a roaming SlideshowLastPicture
    // stays. A blank value is not moved but also clears a LastLocalPicture that was already there.
    const QStringList lastPicture = {"V0027_BackgroundMigration", "V0027_LockscreenMigration"};
    // The stored values 3 and 5 become 0, while 0, 1, 2 and 4 stay. With roaming on for the
    // background and off for the lockscreen, roaming 3 and local 5 are rewritten and the copies in
    // the other parts keep their numbers.
    const QStringList fit = {"V0029_BackgroundMigration", "V0029_LockscreenMigration"};
    // Touches CurrentLocalImage only, and only if its type is Local. The stored DisplaySize wins
    // over a size already in the record: 800x600 becomes 2560x1440. A record without a type is
    // skipped, whereas a type stored as text makes the step throw.
    const QStringList localSize = {"V0032_BackgroundMigration", "V0032_LockscreenMigration"};
    // Known tags become page numbers, for example "m_bing" becomes 4 and "m_about" becomes 1. The
    // match is exact, so "M_Bing" stays text, and a number already stored is left as it is, which
    // makes a second run harmless.
    const QStringList page = {"V0035_PageStateMigration"};
    const std::vector<Case> cases = {
        {"Wi-Fi only becomes no cellular, roaming",
         network,
         {},
         {Roaming(kNet, "UseWiFiOnly", true), Local(kNet, "UseWiFiOnly", true)},
         {Roaming(kNet, "DoNotUseCellularConnection", true), Local(kNet, "UseWiFiOnly", true)},
         {kNet}},
        {"false is copied, not inverted, roaming off",
         network,
         {kNet},
         {Local(kNet, "UseWiFiOnly", false), Roaming(kNet, "UseWiFiOnly", true)},
         {Local(kNet, "DoNotUseCellularConnection", false), Roaming(kNet, "UseWiFiOnly", true)},
         {kNet}},
        {"no Wi-Fi choice",
         network,
         {},
         {Roaming(kNet, "DoNotUseCellularConnection", true)},
         {Roaming(kNet, "DoNotUseCellularConnection", true)},
         {}},
        {"Wi-Fi choice stored as text",
         network,
         {},
         {Roaming(kNet, "UseWiFiOnly", "True")},
         {Roaming(kNet, "UseWiFiOnly", "True")},
         {},
         true},
        {"last slideshow picture moves, a blank one removes both",
         lastPicture,
         {},
         {Local(kBg, "SlideshowLastPicture", "/home/u/Pictures/a.jpg"), Roaming(kBg, "SlideshowLastPicture", "r.jpg"),
          Local(kLs, "SlideshowLastPicture", "  "), Local(kLs, "LastLocalPicture", "old.jpg")},
         {Local(kBg, "LastLocalPicture", "/home/u/Pictures/a.jpg"), Roaming(kBg, "SlideshowLastPicture", "r.jpg")},
         {}},
        {"Tile and Span become Fill where the value lives",
         fit,
         {kLs},
         {Roaming(kBg, "PictureFitOption", 3), Local(kBg, "PictureFitOption", 5), Local(kLs, "PictureFitOption", 5),
          Roaming(kLs, "PictureFitOption", 3)},
         {Roaming(kBg, "PictureFitOption", 0), Local(kBg, "PictureFitOption", 5), Local(kLs, "PictureFitOption", 0),
          Roaming(kLs, "PictureFitOption", 3)},
         {kBg, kLs}},
        {"Center and Stretch stay",
         fit,
         {},
         {Roaming(kBg, "PictureFitOption", 4), Roaming(kLs, "PictureFitOption", 2)},
         {Roaming(kBg, "PictureFitOption", 4), Roaming(kLs, "PictureFitOption", 2)},
         {}},
        {"Fit and Fill stay",
         fit,
         {},
         {Roaming(kBg, "PictureFitOption", 1), Roaming(kLs, "PictureFitOption", 0)},
         {Roaming(kBg, "PictureFitOption", 1), Roaming(kLs, "PictureFitOption", 0)},
         {}},
        // Read as the default, which the step leaves alone: the text stays as it was.
        {"fit stored as text",
         {"V0029_BackgroundMigration"},
         {},
         {Roaming(kBg, "PictureFitOption", "3")},
         {Roaming(kBg, "PictureFitOption", "3")},
         {}},
        {"local pictures get the stored display size",
         localSize,
         {},
         {Local(kGen, "DisplaySize", QSizeF(2560, 1440)), Local(kBg, "CurrentLocalImage", Picture(PictureType::Local)),
          Local(kLs, "CurrentLocalImage", Picture(PictureType::Local, {{"OptimalPictureSize", QSizeF(800, 600)}}))},
         {Local(kGen, "DisplaySize", QSizeF(2560, 1440)),
          Local(kBg, "CurrentLocalImage", Picture(PictureType::Local, {{"OptimalPictureSize", QSizeF(2560, 1440)}})),
          Local(kLs, "CurrentLocalImage", Picture(PictureType::Local, {{"OptimalPictureSize", QSizeF(2560, 1440)}}))},
         {}},
        {"without a stored display size, 1920x1080; records of no or another type stay",
         localSize,
         {},
         {Local(kBg, "CurrentLocalImage", Picture(PictureType::Local)),
          Local(kLs, "CurrentLocalImage", OldRecord{{"Title", "No type"}}),
          Local(kLs, "CurrentImage", Picture(PictureType::Local))},
         {Local(kBg, "CurrentLocalImage", Picture(PictureType::Local, {{"OptimalPictureSize", QSizeF(1920, 1080)}})),
          Local(kLs, "CurrentLocalImage", OldRecord{{"Title", "No type"}}),
          Local(kLs, "CurrentImage", Picture(PictureType::Local))},
         {}},
        {"a Bing record as current local picture stays",
         {"V0032_BackgroundMigration"},
         {},
         {Local(kBg, "CurrentLocalImage", Picture(PictureType::Bing))},
         {Local(kBg, "CurrentLocalImage", Picture(PictureType::Bing))},
         {}},
        {"picture type stored as text",
         {"V0032_BackgroundMigration"},
         {},
         {Local(kBg, "CurrentLocalImage", OldRecord{{"PictureType", "2"}})},
         {Local(kBg, "CurrentLocalImage", OldRecord{{"PictureType", "2"}})},
         {},
         true},
        {"page tag of the daily archive",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "m_bing")},
         {Local(kPage, "ShellPageSelectedSettings", 4)},
         {}},
        {"page tag of the about page",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "m_about")},
         {Local(kPage, "ShellPageSelectedSettings", 1)},
         {}},
        {"page tag of the network page",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "m_network")},
         {Local(kPage, "ShellPageSelectedSettings", 6)},
         {}},
        {"page tag of Windows Spotlight",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "m_winspotlight")},
         {Local(kPage, "ShellPageSelectedSettings", 5)},
         {}},
        {"a tag not in the list stays text",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "m_donation")},
         {Local(kPage, "ShellPageSelectedSettings", "m_donation")},
         {}},
        {"tags compare with their case",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", "M_Bing")},
         {Local(kPage, "ShellPageSelectedSettings", "M_Bing")},
         {}},
        {"a page key already stored stays",
         page,
         {},
         {Local(kPage, "ShellPageSelectedSettings", 3)},
         {Local(kPage, "ShellPageSelectedSettings", 3)},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        // The flags are cleared before each case, so a mark left by an earlier case can't pass for
        // one made by these steps.
        for (const QString& name : {kNet, kBg, kLs}) ContainerNamed(name).SetHasChanged(false);
        for (const QString& name : c.roamingOff) SetRoaming(name, false);
        WriteStored(c.before);

        bool failed = false;
        for (const QString& step : c.steps) {
            try {
                RealStep(step).Run(26);
            } catch (const Platform::InvalidCastException&) {
                // Only this exception counts as the expected failure; any other leaves the loop
                // and fails the test. The remaining steps are not run after it.
                failed = true;
                break;
            }
        }

        EXPECT_EQ(failed, c.fails);
        EXPECT_EQ(StoreLines(), Lines(c.after));
        for (const QString& name : {kNet, kBg, kLs})
            EXPECT_EQ(ContainerNamed(name).HasChanged(), c.changed.contains(name)) << name.toStdString();

        // Run again over what they made, the steps change nothing.
        if (c.fails) continue;
        // Starts from 26 again, so the steps are due as before and it is the stored data alone
        // that must keep them from changing anything.
        for (const QString& step : c.steps) RealStep(step).Run(26);
        EXPECT_EQ(StoreLines(), Lines(c.after));
    }
}

TEST_F(OldStoreTest, TheNewCellularChoiceIsAppliedToTheNetworkStateAtOnce) {
    int announced = 0;
    // The handler counts through a reference to the local variable, so announced has to be
    // declared before the subscription.
    auto subscription =
        Core::Device::NetworkStateChanged().Subscribe([&](const Core::NetworkStateChangedEventArgs&) { ++announced; });
    WriteStored({Roaming(kNet, "UseWiFiOnly", true)});

    RealStep("V0027_NetworkMigration").Run(26);

    EXPECT_EQ(announced, 1);
    // With the old key gone the entry is still in the logging data, with an empty text instead of
    // being left out.
    const Migration::LoggingData nothingLeft{{"UseWiFiOnly", QString()}};
    EXPECT_EQ(RealStep("V0027_NetworkMigration")->GetLoggingData(), nothingLeft);
}

TEST_F(OldStoreTest, AnAutoSaveFolderThatCannotBeReachedGivesWayToThePicturesLibrary) {
    const QString existing = Home().MakeDir("home/Pictures/Daily");
    const QString missing = Home().Root() + "/home/Pictures/Gone";
    const QString file = Home().Root() + "/home/notes.txt";
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    struct FolderCase {
        const char* name;
        OldValue stored;   // "AutosaveImagesDirectory" of both sources
        OldValue expected; // none: the Pictures library, which is stored as no value
    };
    const std::vector<FolderCase> cases = {
        {"an existing folder stays", existing, existing},
        {"a missing folder", missing, OldValue()},
        {"a file where the folder was", file, OldValue()},
        {"the Pictures library, without a path, stays", "$v1-default", "$v1-default"},
        {"a folder-access token, without a path, stays", "$v2-4f1d", "$v2-4f1d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        WriteStored(
            {Local(kBing, "AutosaveImagesDirectory", c.stored), Local(kSpot, "AutosaveImagesDirectory", c.stored)});
        // Read before the step runs, because the step may remove the very value this logs.
        const auto logged = RealStep("V0030_BingMigration")->GetLoggingData();

        RealStep("V0030_BingMigration").Run(26);
        RealStep("V0030_WinSpotlightMigration").Run(26);

        StoredValues after;
        // For a folder that is given up the expected store is empty: the key is removed, not
        // overwritten with a default.
        if (!c.expected.isNone())
            after = {Local(kBing, "AutosaveImagesDirectory", c.expected),
                     Local(kSpot, "AutosaveImagesDirectory", c.expected)};
        EXPECT_EQ(StoreLines(), Lines(after));
        const auto entry = Data::Settings::BingSettingsContainer()->AutoSaveImagesDirectory();
        // The logged key depends on the form of the stored text, not on whether the folder exists:
        // "$v1-default" is logged as it is, "$v2-4f1d" without its prefix as "4f1d", and each of
        // the three paths as "$v1-1".
        EXPECT_EQ(logged.at("AutoSaveImagesDirectory.Key"), c.stored.toString() == "$v1-default"     ? "$v1-default"
                                                            : c.stored.toString().startsWith("$v2-") ? "4f1d"
                                                                                                     : "$v1-1");
        if (c.expected.isNone()) {
            EXPECT_EQ(entry.first, "$v1-default");
            EXPECT_FALSE(entry.second.has_value());
        }
    }
}

TEST_F(OldStoreTest, ARetiredSinglePictureSourceBecomesTheDailySourceUnlessItsPictureExpiredTwoDaysAgo) {
    RecordPicture::InstallLoader();
    const QDateTime now(QDate(2024, 5, 10), QTime(12, 0), Qt::LocalTime);
    auto clock = std::make_shared<Platform::ManualClock>(now);
    Platform::Clock::Set(clock);
    const auto endingAt = [](PictureType type, const QDateTime& end) { return Picture(type, {{"EndDate", end}}); };
    struct SourceCase {
        const char* name;
        std::int32_t option;
        std::optional<OldRecord> picture;
        std::int32_t expected;
    };
    // With now at noon on 10 May, the limit is noon on 8 May and still counts as current. An end
    // 36 hours back (9 May, 0:00) converts, one 60 hours back (8 May, 0:00) doesn't. The picture's
    // type picks the new option, Bing 1 and Spotlight 5, so option 2 with a Spotlight picture
    // becomes 5. Only options 2 and 4 are converted.
    const std::vector<SourceCase> cases = {
        {"one Bing, current picture not expired", 2, endingAt(PictureType::Bing, now.addDays(1)), 1},
        {"one Bing, expired a day and a half ago", 2, endingAt(PictureType::Bing, now.addSecs(-36 * 3600)), 1},
        {"one Bing, expired exactly two days ago", 2, endingAt(PictureType::Bing, now.addDays(-2)), 1},
        {"one Bing, expired two and a half days ago", 2, endingAt(PictureType::Bing, now.addSecs(-60 * 3600)), 2},
        {"one Spotlight, Spotlight picture", 4, endingAt(PictureType::WindowsSpotlight, now.addDays(1)), 5},
        {"the option follows the picture's kind", 2, endingAt(PictureType::WindowsSpotlight, now.addDays(1)), 5},
        {"a local picture leaves the option", 4, endingAt(PictureType::Local, now.addDays(1)), 4},
        {"no current picture", 2, std::nullopt, 2},
        {"the daily source already", 1, endingAt(PictureType::WindowsSpotlight, now.addDays(1)), 1},
        {"the slideshow", 3, endingAt(PictureType::Bing, now.addDays(1)), 3},
    };
    for (bool roaming : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (roaming ? ", roaming" : ", local"));
            FreshStore();
            const StorePart part = roaming ? StorePart::Roaming : StorePart::Local;
            for (const QString& target : {kBg, kLs}) {
                SetRoaming(target, roaming);
                WriteStored({{part, target, "SelectedOption", c.option}});
                // The current picture is written to the local part in both rounds, while the
                // option follows the roaming switch.
                if (c.picture) WriteStored({Local(target, "CurrentImage", *c.picture)});
            }

            RealStep("V0034_BackgroundMigration").Run(26);
            RealStep("V0034_LockscreenMigration").Run(26);

            for (const QString& target : {kBg, kLs})
                EXPECT_EQ(StoreOf(part).Lookup(target, "SelectedOption"), OldValue(c.expected)) << target.toStdString();
            // The result must not be written to the other part as well, where it would be a stray
            // copy.
            EXPECT_FALSE(StoreOf(roaming ? StorePart::Local : StorePart::Roaming).ContainsKey(kBg, "SelectedOption"));
        }
    }
    // Uses what the last case left in the store: its record carries the title "Harbour" set by
    // Picture, and the date comes from the manual clock, month first.
    const auto logged = RealStep("V0034_BackgroundMigration")->GetLoggingData();
    EXPECT_EQ(logged.at("NowDate"), "05/10/2024 12:00:00");
    EXPECT_EQ(logged.at("CurrentImage.Title"), "Harbour");
    // Clock and loader are set outside the fixture's store; left in place, later tests in the
    // process would go on using them.
    Platform::Clock::Set(nullptr);
    RecordPicture::RemoveLoader();
}

TEST_F(OldStoreTest, AWrongTypedValueEndsTheRunWithItsReportAndLeavesTheVersion) {
    struct FailCase {
        const char* name;
        std::uint32_t from;
        StoredValues before;
        std::string step;
    };
    // Each start version lies below the failing step, for example 26 for V0027_NetworkMigration.
    // The report names the step without its version prefix. The third value is a correct 1 but 64
    // bits wide, which shows that the integer type has to match exactly.
    const std::vector<FailCase> cases = {
        {"Wi-Fi choice as text", 26, {Roaming(kNet, "UseWiFiOnly", "True")}, "NetworkMigration"},
        {"local picture type as text",
         31,
         {Local(kLs, "CurrentLocalImage", OldRecord{{"PictureType", "2"}})},
         "LockscreenMigration"},
        {"Spotlight picture type as a number of another width",
         36,
         {Local(kBg, "CurrentImage", OldRecord{{"PictureType", std::int64_t(1)}})},
         "BackgroundMigration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        WriteStored(c.before);

        const auto failure = MigrateFrom(c.from);

        EXPECT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(failure));
        // The version stays where the run began, so the conversion is still due at the next
        // attempt.
        EXPECT_EQ(StoredVersion(), c.from);
        EXPECT_EQ(StoreLines(), Lines(c.before));
        const auto reports = All("error:DME001");
        // An ASSERT, since the lines below index the first report. Expecting exactly one in each
        // case also means that no report carries over from the case before.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["properties"]["MigrationRecoveryState"], "NotImplemented");
        EXPECT_EQ(reports[0]["properties"]["StepName"], c.step);
        EXPECT_EQ(All("error:DME004").size(), 1u);
    }
}
