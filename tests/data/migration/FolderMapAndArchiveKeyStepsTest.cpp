/*
 * Exercises the migration steps of data versions 11 to 13: slideshow text to folder map, page
 * position to page key, archive keys to names without Bing, picture records to described ones.
 * Tests that run a single step fill the store, run the step with the version one below its own and
 * compare the stored lines with the full list expected, so a leftover key fails just as a missing
 * one does. The tests of failing runs go through MigrateFrom instead, because they look at the
 * stored version and the error reports. Loops call FreshStore before writing, since a case expects
 * only its own values in the store.
 */
#include <gtest/gtest.h>

#include "core/Extensions.h"
#include "data/Settings.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::AppData::ApplicationData;

namespace {

const QString kBing = QStringLiteral("BingSettings");

} // namespace

// The same table runs against the background and the lock screen container. Each case checks the
// raw store first and then, where folders are left, the map that the container builds from it.
TEST_F(OldStoreTest, TheSlideshowFolderTextBecomesTheFolderMapWithoutEmptyPieces) {
    struct Case {
        const char* name;
        std::optional<OldValue> before;       // "SlideshowDirectory"; none: absent
        std::optional<QString> storedFolders; // "SlideshowDirectories" afterwards; none: absent
        QStringList folders;                  // the folders read back, when some were kept
    };
    // The text is cut at semicolons and blank pieces are dropped, but a kept piece is not trimmed:
    // "/p/A; ;/p/B" gives three pieces and keeps two, while " /p/My Pictures" keeps its leading
    // space. When no piece is left, the new key is absent rather than stored as an empty text.
    const std::vector<Case> cases = {
        {"two folders", OldValue("/p/A;/p/B"), "/p/A;/p/B", {"/p/A", "/p/B"}},
        {"one folder", OldValue("/p/A"), "/p/A", {"/p/A"}},
        {"a trailing separator", OldValue("/p/A;"), "/p/A", {"/p/A"}},
        {"two separators in a row", OldValue("/p/A;;/p/B"), "/p/A;/p/B", {"/p/A", "/p/B"}},
        {"a leading separator", OldValue(";/p/A"), "/p/A", {"/p/A"}},
        {"a blank piece", OldValue("/p/A; ;/p/B"), "/p/A;/p/B", {"/p/A", "/p/B"}},
        {"a path keeps its spaces", OldValue(" /p/My Pictures"), " /p/My Pictures", {" /p/My Pictures"}},
        {"separators only", OldValue(";;"), std::nullopt, {}},
        {"empty", OldValue(""), std::nullopt, {}},
        {"blank", OldValue("   "), std::nullopt, {}},
        {"another type counts as none", OldValue(std::int32_t(5)), std::nullopt, {}},
    };
    for (const QString container : {"BackgroundSettings", "LockscreenSettings"}) {
        const QString other = container == "BackgroundSettings" ? "LockscreenSettings" : "BackgroundSettings";
        // The cast gives the conditional one common type, the interface, to which the lock screen
        // pointer then converts by itself.
        auto* target = container == "BackgroundSettings" ? static_cast<Data::Containers::ITargetSettingsContainer*>(
                                                               Data::Settings::BackgroundSettingsContainer())
                                                         : Data::Settings::LockscreenSettingsContainer();
        // "BackgroundSettings" gives "V0011_BackgroundMigration". The copy is needed because
        // remove() edits the string in place and the loop variable is const.
        const QString step = "V0011_" + QString(container).remove("Settings") + "Migration";
        for (const auto& c : cases) {
            SCOPED_TRACE(step.toStdString() + ": " + c.name);
            FreshStore();
            // The same key in the other target and in the roaming part must survive, which shows
            // that the step touches only the local part of its own container.
            const StoredValues untouched = {Local(other, "SlideshowDirectory", "/p/Other"),
                                            Roaming(container, "SlideshowDirectory", "/p/Roaming")};
            WriteStored(untouched);
            // A token list of a later release goes with an emptied map.
            WriteStored({Local(container, "SlideshowTokenDirectories", "token-1")});
            if (c.before) WriteStored({Local(container, "SlideshowDirectory", *c.before)});

            RealStep(step).Run(10);

            // Neither the old text nor the token list is ever added here, so every case also
            // demands that both are gone. For ";;" just the two untouched values remain.
            StoredValues expected = untouched;
            if (c.storedFolders) expected.push_back(Local(container, "SlideshowDirectories", *c.storedFolders));
            EXPECT_EQ(StoreLines(), Lines(expected));
            if (c.folders.isEmpty()) continue;
            QStringList read;
            // An entry without a path prints as "<token>", so a token folder that wrongly survived
            // shows up as a readable difference in the lists.
            for (const auto& [key, path] : target->SlideshowDirectories()) read << key + "=" + path.value_or("<token>");
            QStringList want;
            // Keys count from 1 in the order of the stored text: "/p/A;/p/B" reads back as
            // "$v1-1=/p/A" and "$v1-2=/p/B". The number is filled in before the path, so a percent
            // sign in a path would not be taken for a place marker.
            for (int i = 0; i < c.folders.size(); ++i) want << QString("$v1-%1=%2").arg(i + 1).arg(c.folders[i]);
            EXPECT_EQ(read, want);
        }
    }
}

// The old key's presence decides whether the step acts. An empty old text clears the token list,
// as the cases above show, but an absent one must leave both new keys alone, or a second run would
// wipe the folders that the first one converted.
TEST_F(OldStoreTest, WithoutTheOldSlideshowTextTheFoldersAreKept) {
    // As a run repeated after a later step failed finds them.
    const StoredValues before = {Local("BackgroundSettings", "SlideshowDirectories", "/p/A;/p/B"),
                                 Local("BackgroundSettings", "SlideshowTokenDirectories", "token-1")};
    WriteStored(before);

    RealStep("V0011_BackgroundMigration").Run(10);

    EXPECT_EQ(StoreLines(), Lines(before));
}

TEST_F(OldStoreTest, TheSlideshowStepReportsTheOldTextOnly) {
    // One step object serves all three checks: it reads the store at each call, so its report
    // follows the writes in between. A value that is not a text is reported as empty, as an absent
    // one is.
    RealStep step("V0011_LockscreenMigration");
    EXPECT_EQ(step->GetLoggingData(), (Migration::LoggingData{{"SlideshowDirectory", QString()}}));
    WriteStored({Local("LockscreenSettings", "SlideshowDirectory", std::int32_t(3))});
    EXPECT_EQ(step->GetLoggingData(), (Migration::LoggingData{{"SlideshowDirectory", QString()}}));
    WriteStored({Local("LockscreenSettings", "SlideshowDirectory", "/p/A;/p/B")});
    EXPECT_EQ(step->GetLoggingData(), (Migration::LoggingData{{"SlideshowDirectory", "/p/A;/p/B"}}));
}

TEST_F(OldStoreTest, TheSelectedPagePositionBecomesItsPageKey) {
    struct Case {
        const char* name;
        std::optional<OldValue> before;
        std::optional<OldValue> after;
    };
    // Positions 0, 1, 2 and 3 become keys 2, 3, 4 and 1. Old and new numbers overlap, so a
    // converted value cannot be told from an old one: a stored 2 becomes 4 whether it was a
    // position or already a key. Only 32-bit numbers in that range are converted; other values
    // stay as they are, including a 64-bit 0.
    const std::vector<Case> cases = {
        {"background", OldValue(std::int32_t(0)), OldValue(std::int32_t(2))},
        {"lock screen", OldValue(std::int32_t(1)), OldValue(std::int32_t(3))},
        {"daily archive", OldValue(std::int32_t(2)), OldValue(std::int32_t(4))},
        {"about", OldValue(std::int32_t(3)), OldValue(std::int32_t(1))},
        {"no such page", OldValue(std::int32_t(7)), OldValue(std::int32_t(7))},
        {"negative", OldValue(std::int32_t(-1)), OldValue(std::int32_t(-1))},
        {"a text", OldValue("0"), OldValue("0")},
        {"a wider number", OldValue(std::int64_t(0)), OldValue(std::int64_t(0))},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        const StoredValues untouched = {Roaming("PageState", "ShellPageSelectedSettings", std::int32_t(0))};
        WriteStored(untouched);
        if (c.before) WriteStored({Local("PageState", "ShellPageSelectedSettings", *c.before)});

        RealStep step("V0012_PageStateMigration");
        // Read before the run, because the step writes the new key under the same name. Afterwards
        // the report for position 0 would show 2.
        const auto logged = step->GetLoggingData();
        step.Run(11);

        StoredValues expected = untouched;
        if (c.after) expected.push_back(Local("PageState", "ShellPageSelectedSettings", *c.after));
        EXPECT_EQ(StoreLines(), Lines(expected));
        EXPECT_EQ(logged, (Migration::LoggingData{
                              {"ShellPageSelectedSettings", c.before ? c.before->displayText() : QString()}}));
    }
}

// Flags and market stay in the part that roaming selects, while the picture and the auto-save
// folder go to the local part whatever the roaming state.
TEST_F(OldStoreTest, TheArchiveKeysLoseBingAndTheDeviceKeysMoveToTheLocalPart) {
    // `active` stands for the part roaming puts the container's keys in.
    struct Value {
        bool active;
        QString key;
        OldValue value;
    };
    struct Case {
        const char* name;
        std::vector<Value> before;
        std::vector<Value> after;
    };
    // The record still has its oldest keys, and the expected one is the same object: this step
    // moves the picture without converting its contents.
    const OldRecord picture{{"PictureUri", "ms-appdata:///local/Bing/a.jpg"}, {"Copyright", "© A"}};
    const OldRecord kept{{"DefaultPictureUri", "ms-appdata:///local/Bing/kept.jpg"}};
    // The market is the one key written in every case. An old value wins (3 over a newer 1), else
    // a stored new value stays (3 in the repeated run), else 0 is stored. For the picture and the
    // folder, an old value of the wrong type still counts as present and removes the new one,
    // whereas an absent old key leaves the new one alone.
    const std::vector<Case> cases = {
        {"every key",
         {{true, "IsAppTileUseDailyBingImage", true},
          {true, "IsAutosaveBingImage", false},
          {true, "CurrentBingImage", picture},
          {true, "AutosaveBingImagesDirectory", "/p/Saved"},
          {true, "RegionalDailyBingImagesSource", std::int32_t(2)}},
         {{true, "IsAppTileUseDailyImage", true},
          {true, "IsAutosaveImage", false},
          {false, "CurrentImage", picture},
          {false, "AutosaveImagesDirectory", "/p/Saved"},
          {true, "RegionalDailyImagesSource", std::int32_t(2)}}},
        {"nothing stored gives the automatic market", {}, {{true, "RegionalDailyImagesSource", std::int32_t(0)}}},
        {"values that are none",
         {{true, "IsAppTileUseDailyBingImage", OldValue()},
          {true, "CurrentBingImage", OldValue()},
          {true, "RegionalDailyBingImagesSource", OldValue()}},
         {{true, "RegionalDailyImagesSource", std::int32_t(0)}}},
        {"a picture of another type removes the present one",
         {{true, "CurrentBingImage", "a.jpg"}, {false, "CurrentImage", kept}},
         {{true, "RegionalDailyImagesSource", std::int32_t(0)}}},
        {"a blank folder is not kept",
         {{true, "AutosaveBingImagesDirectory", "  "}},
         {{true, "RegionalDailyImagesSource", std::int32_t(0)}}},
        {"a folder of another type removes the present one",
         {{true, "AutosaveBingImagesDirectory", std::int32_t(4)}, {false, "AutosaveImagesDirectory", "/p/Old"}},
         {{true, "RegionalDailyImagesSource", std::int32_t(0)}}},
        {"the moved values replace newer ones",
         {{true, "IsAutosaveBingImage", true},
          {true, "IsAutosaveImage", false},
          {true, "CurrentBingImage", picture},
          {false, "CurrentImage", kept},
          {true, "RegionalDailyBingImagesSource", std::int32_t(3)},
          {true, "RegionalDailyImagesSource", std::int32_t(1)}},
         {{true, "IsAutosaveImage", true},
          {false, "CurrentImage", picture},
          {true, "RegionalDailyImagesSource", std::int32_t(3)}}},
        {"a repeated run keeps what the first one moved",
         {{false, "CurrentImage", kept},
          {false, "AutosaveImagesDirectory", "/p/Saved"},
          {true, "RegionalDailyImagesSource", std::int32_t(3)}},
         {{false, "CurrentImage", kept},
          {false, "AutosaveImagesDirectory", "/p/Saved"},
          {true, "RegionalDailyImagesSource", std::int32_t(3)}}},
    };
    for (const bool roam : {true, false}) {
        const StorePart activePart = roam ? StorePart::Roaming : StorePart::Local;
        const StorePart otherPart = roam ? StorePart::Local : StorePart::Roaming;
        // With roaming off both branches give the local part, so one table describes both states.
        const auto place = [&](const std::vector<Value>& values) {
            StoredValues out;
            for (const auto& v : values)
                out.push_back({v.active ? activePart : StorePart::Local, kBing, v.key, v.value});
            return out;
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(roam ? "roaming: " : "local: ") + c.name);
            FreshStore();
            if (!roam) SetRoaming(kBing, false);
            // The part not in use is not read: its old keys stay.
            const StoredValues untouched = {{otherPart, kBing, "IsAutosaveBingImage", "not read"},
                                            {otherPart, kBing, "RegionalDailyBingImagesSource", "not read"}};
            WriteStored(untouched);
            WriteStored(place(c.before));
            auto& bing = Base(Data::Settings::BingSettingsContainer());
            // Cleared after the writes and just before the run, so that the flag checked at the
            // end can only come from the step. It is expected even in the repeated run, where the
            // stored values end as they began.
            bing.SetHasChanged(false);

            RealStep("V0012_BingMigration").Run(11);

            StoredValues expected = untouched;
            for (const auto& v : place(c.after)) expected.push_back(v);
            EXPECT_EQ(StoreLines(), Lines(expected));
            EXPECT_TRUE(bing.HasChanged());
        }
    }
}

// Reporting is more lenient than the step itself: a flag stored as text is still shown, so the
// report can name the value that a run fails on. The picture is reduced to whether there is one,
// and the flag in the part not in use is reported as empty.
TEST_F(OldStoreTest, TheArchiveStepReportsTheOldKeysOfThePartInUse) {
    for (const bool roam : {true, false}) {
        SCOPED_TRACE(roam ? "roaming" : "local");
        FreshStore();
        if (!roam) SetRoaming(kBing, false);
        const StorePart active = roam ? StorePart::Roaming : StorePart::Local;
        WriteStored({{active, kBing, "IsAppTileUseDailyBingImage", "True"},
                     {active, kBing, "RegionalDailyBingImagesSource", std::int32_t(2)},
                     {active, kBing, "CurrentBingImage", OldRecord{{"Title", "A"}}},
                     {roam ? StorePart::Local : StorePart::Roaming, kBing, "IsAutosaveBingImage", true}});

        EXPECT_EQ(RealStep("V0012_BingMigration")->GetLoggingData(),
                  (Migration::LoggingData{{"IsAppTileUseDailyBingImage", "True"},
                                          {"IsAutosaveBingImage", QString()},
                                          {"AutosaveBingImagesDirectory", QString()},
                                          {"RegionalDailyBingImagesSource", "2"},
                                          {"HasCurrentBingImage", "True"}}));
    }
}

TEST_F(OldStoreTest, AnArchiveValueOfAnotherTypeFailsTheRunAndKeepsTheVersion) {
    struct Case {
        const char* name;
        QString key;
        OldValue value;
    };
    // Flags must be stored as booleans and the market as a 32-bit number; even a 64-bit 2 is
    // refused. This differs from the picture and the folder, where a wrong type is treated as no
    // value.
    const std::vector<Case> cases = {
        {"a flag stored as text", "IsAppTileUseDailyBingImage", "True"},
        {"a flag stored as a number", "IsAutosaveBingImage", std::int32_t(1)},
        {"a market stored as text", "RegionalDailyBingImagesSource", "2"},
        {"a market stored as a wider number", "RegionalDailyBingImagesSource", std::int64_t(2)},
    };
    for (const bool roam : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(roam ? "roaming: " : "local: ") + c.name);
            FreshStore();
            if (!roam) SetRoaming(kBing, false);
            const StorePart active = roam ? StorePart::Roaming : StorePart::Local;
            WriteStored({{active, kBing, c.key, c.value}});
            // A picture record of a later step, which must not be reached.
            WriteStored({Local("BackgroundSettings", "CurrentImage", OldRecord{{"Copyright", "© A"}})});

            const auto failure = MigrateFrom(11);

            EXPECT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(failure));
            EXPECT_EQ(StoredVersion(), 11u);
            EXPECT_TRUE(ApplicationData::Current().LocalSettings().ContainsKey("BackgroundSettings", "CurrentImage"));
            EXPECT_EQ(StoreLines({"BackgroundSettings"}),
                      Lines({Local("BackgroundSettings", "CurrentImage", OldRecord{{"Copyright", "© A"}})}));
            const auto reports = All("error:DME001");
            // Stops the test here when the count is wrong, as the lines below index the first
            // report.
            ASSERT_EQ(reports.size(), 1u);
            const Json& p = reports[0]["properties"];
            EXPECT_EQ(p["StepName"], "BingMigration");
            EXPECT_EQ(p["StepAppVersion"], "12");
            EXPECT_EQ(p["MigrationRecoveryState"], "NotImplemented");
            // The offending value is reported under its old key as display text, so the 32-bit 1
            // appears as "1".
            EXPECT_EQ(p[c.key.toStdString()], c.value.displayText().toStdString());
            EXPECT_EQ(reports[0]["exception"]["innerExceptions"][0]["type"], "InvalidCastException")
                << reports[0]["exception"].dump();
        }
    }
}

// Covers steps 11 and 12 together: the first run completes one and fails inside the other, and the
// second run goes through both again over the half-converted store.
TEST_F(OldStoreTest, ARunRepeatedAfterAFailureKeepsWhatTheFirstOneConverted) {
    // A folder that exists, which the auto-save check of version 30 keeps.
    const QString saved = Home().MakeDir("home/Pictures/Saved");
    WriteStored({Local("BackgroundSettings", "SlideshowDirectory", "/p/A;/p/B"),
                 Roaming(kBing, "CurrentBingImage", OldRecord{{"Title", "A"}}),
                 Roaming(kBing, "AutosaveBingImagesDirectory", saved),
                 // Fails the archive step after the picture and the folder moved.
                 Roaming(kBing, "RegionalDailyBingImagesSource", "2")});
    // A true result means that the run failed. The version stays at 10 although step 11 had
    // finished, so a step must cope with finding its own results.
    ASSERT_TRUE(MigrateFrom(10));
    ASSERT_EQ(StoredVersion(), 10u);
    // The value is mended (as by a release that reads it) before the next start.
    WriteStored({Roaming(kBing, "RegionalDailyBingImagesSource", std::int32_t(2))});

    EXPECT_FALSE(RunVersions(10, 19));

    // On the second run the old text is gone, so step 11 has to leave the map from the first run
    // in place.
    EXPECT_EQ(ApplicationData::Current().LocalSettings().Lookup("BackgroundSettings", "SlideshowDirectories"),
              OldValue("/p/A;/p/B"));
    const auto picture = ApplicationData::Current().LocalSettings().Lookup(kBing, "CurrentImage");
    ASSERT_TRUE(picture);
    // Just the title is compared, because later steps rewrite other fields of the record; version
    // 13, for one, adds a picture type.
    EXPECT_EQ(picture->toComposite().value("Title"), OldValue("A"));
    EXPECT_EQ(ApplicationData::Current().LocalSettings().Lookup(kBing, "AutosaveImagesDirectory"), OldValue(saved));
}

TEST_F(OldStoreTest, EveryCurrentPictureBecomesABingPictureWithADescription) {
    const std::vector<CurrentPictureCase> cases = {
        {"copyright", OldRecord{{"Copyright", "© A"}, {"Title", "A"}},
         OldRecord{{"Title", "A"}, {"Description", "© A"}, {"PictureType", std::int32_t(0)}}},
        {"an empty copyright is not kept", OldRecord{{"Copyright", ""}}, OldRecord{{"PictureType", std::int32_t(0)}}},
        {"the copyright wins over a description", OldRecord{{"Description", "new"}, {"Copyright", "old"}},
         OldRecord{{"Description", "old"}, {"PictureType", std::int32_t(0)}}},
        {"any type becomes Bing", OldRecord{{"PictureType", std::int32_t(1)}},
         OldRecord{{"PictureType", std::int32_t(0)}}},
        {"a type of another kind is replaced", OldRecord{{"PictureType", "1"}},
         OldRecord{{"PictureType", std::int32_t(0)}}},
        {"no record", std::nullopt, std::nullopt},
    };
    ExpectCurrentPictureRewrites("V0013", {"BackgroundSettings", "LockscreenSettings", "BingSettings"}, cases, 12);
}
