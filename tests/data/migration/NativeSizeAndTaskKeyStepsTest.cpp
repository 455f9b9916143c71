/*
 * Seeds a temporary settings store with typed records as older versions left them, runs real
 * migration steps for versions 14, 15 and 19 over them, and compares what the store then holds as
 * sorted text lines. The first four tests run one step at a time, so no data version is stored and
 * no report is checked. The last test goes through the whole engine instead, because it is about
 * the stored version and the reports of a failed run. Table rows each begin with an emptied store,
 * since anything left by the row before would show up in the comparison.
 */
#include <QSizeF>
#include <gtest/gtest.h>

#include "core/Extensions.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::AppData::ApplicationData;

namespace {

const QString kTasks = QStringLiteral("TasksSettings");
const QSizeF kLandscape(1920, 1080);
const QSizeF kPortrait(1080, 1920);

// Optimal sizes at the orientation boundary and the native size each gives.
const std::vector<std::pair<QSizeF, QSizeF>> kOrientations = {
    {QSizeF(2560, 1440), kLandscape},
    {QSizeF(1080, 2340), kPortrait},
    {QSizeF(1500, 1500), kPortrait}, // a square is not wider than high
    {QSizeF(1081, 1080), kLandscape},
};

// Used only in case names: whole numbers print without decimals, so 2560 by 1440 gives
// "2560x1440".
QString SizeName(const QSizeF& s) { return QString("%1x%2").arg(s.width()).arg(s.height()); }

// One stored value that makes a step throw, and what the failure report must then say about that
// step.
struct FailureCase {
    const char* name;
    QString container;
    // Stays empty for the task row, which stores plain text instead; otherwise its entries are
    // also expected back in the report.
    OldRecord record;
    // Both the data version stored before the run and the one expected after it; the failing step
    // belongs to the next version, so 13 goes with "14".
    std::uint32_t from;
    std::string stepName;
    std::string appVersion;
};

} // namespace

TEST_F(OldStoreTest, TheSyncTaskRecordMovesToItsNewKey) {
    // Only this record has a Periodicity, which shows whose content survived when both keys were
    // present. Its Name is expected unchanged under the new key: the step moves the record and
    // does not rewrite it.
    const OldRecord older{{"Name", "SyncDailyBingImage"}, {"Periodicity", std::int32_t(15)}};
    const OldRecord newer{{"Name", "SyncDailyPictures"}};
    struct Case {
        const char* name;
        StoredValues before;
        StoredValues after;
    };
    const std::vector<Case> cases = {
        {"old key only",
         {Local(kTasks, "BackgroundTaskSyncDailyBingImage", older)},
         {Local(kTasks, "BackgroundTaskSyncDailyPictures", older)}},
        {"both keys: the older record wins",
         {Local(kTasks, "BackgroundTaskSyncDailyBingImage", older),
          Local(kTasks, "BackgroundTaskSyncDailyPictures", newer)},
         {Local(kTasks, "BackgroundTaskSyncDailyPictures", older)}},
        {"new key only",
         {Local(kTasks, "BackgroundTaskSyncDailyPictures", newer)},
         {Local(kTasks, "BackgroundTaskSyncDailyPictures", newer)}},
        {"an old value that is none", {Local(kTasks, "BackgroundTaskSyncDailyBingImage", OldValue())}, {}},
        {"the roaming part is not read",
         {Roaming(kTasks, "BackgroundTaskSyncDailyBingImage", older)},
         {Roaming(kTasks, "BackgroundTaskSyncDailyBingImage", older)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        WriteStored(c.before);

        RealStep("V0014_TasksMigration").Run(13);

        // An empty expectation means no line at all, so a value of no type must disappear from the
        // old key without appearing under the new one.
        EXPECT_EQ(StoreLines(), Lines(c.after));
    }
}

TEST_F(OldStoreTest, TheGeneralOptimalSizeGoesFromTheLocalPart) {
    // Near misses of the value to be removed: another key in the same local container, and the
    // same key in the roaming part.
    const StoredValues kept = {Local("GeneralSettings", "DisplaySize", QSizeF(2560, 1440)),
                               Roaming("GeneralSettings", "OptimalPictureSize", QSizeF(1920, 1080))};
    WriteStored(kept);
    // Written separately so that the first list can serve unchanged as the expected result.
    WriteStored({Local("GeneralSettings", "OptimalPictureSize", QSizeF(1920, 1080))});

    RealStep("V0015_GeneralMigration").Run(14);

    EXPECT_EQ(StoreLines(), Lines(kept));
}

// Builds two tables from the same records, because the steps differ: for the background and lock
// screen only PictureType 1 gets a native size, while the Windows Spotlight container ignores the
// type.
TEST_F(OldStoreTest, SpotlightPicturesGetANativeSizeByTheirOrientation) {
    std::vector<CurrentPictureCase> targets, spotlight;
    std::vector<std::string> names; // kept alive for the cases' names
    // The cases hold raw pointers into these strings, and a growing vector could move them and
    // leave the pointers dangling. Two names are added per orientation, so four orientations need
    // room for eight; adding a third name per round means raising this.
    names.reserve(kOrientations.size() * 2);
    for (const auto& [optimal, native] : kOrientations) {
        names.push_back("spotlight picture " + SizeName(optimal).toStdString());
        const OldRecord before{{"PictureType", std::int32_t(1)}, {"OptimalPictureSize", optimal}};
        OldRecord after = before;
        after.set("NativePictureSize", native);
        targets.push_back({names.back().c_str(), before, after});
        spotlight.push_back({names.back().c_str(), before, after});
        // The Windows Spotlight source gives every picture its size, whatever its type.
        names.push_back("Bing picture " + SizeName(optimal).toStdString());
        const OldRecord bing{{"PictureType", std::int32_t(0)}, {"OptimalPictureSize", optimal}};
        OldRecord sized = bing;
        sized.set("NativePictureSize", native);
        // The same type 0 record is expected untouched here and with a size in the other table.
        targets.push_back({names.back().c_str(), bing, bing});
        spotlight.push_back({names.back().c_str(), bing, sized});
    }
    const OldRecord untyped{{"OptimalPictureSize", QSizeF(2560, 1440)}};
    OldRecord untypedSized = untyped;
    untypedSized.set("NativePictureSize", kLandscape);
    const OldRecord sizeless{{"PictureType", std::int32_t(1)}, {"Title", "A"}};
    // The old size of 1 by 1 equals neither possible result, so a step that left it alone would be
    // noticed; 1080 by 2340 is higher than wide and must give 1080 by 1920.
    const OldRecord replaced{{"PictureType", std::int32_t(1)},
                             {"OptimalPictureSize", QSizeF(1080, 2340)},
                             {"NativePictureSize", QSizeF(1, 1)}};
    OldRecord replacedAfter = replaced;
    replacedAfter.set("NativePictureSize", kPortrait);
    // The type is not read where it does not count.
    const OldRecord textType{{"PictureType", "1"}, {"OptimalPictureSize", QSizeF(2560, 1440)}};
    // This record goes into the Spotlight table only: in the background container the same text
    // type makes the step throw, as the failure test below expects.
    OldRecord textTypeSized = textType;
    textTypeSized.set("NativePictureSize", kLandscape);
    targets.push_back({"no type", untyped, untyped});
    spotlight.push_back({"no type", untyped, untypedSized});
    // Iterates over pointers so that the shared cases are added to the two tables themselves and
    // not to copies.
    for (auto* cases : {&targets, &spotlight}) {
        cases->push_back({"no optimal size", sizeless, sizeless});
        cases->push_back({"a native size is replaced", replaced, replacedAfter});
        cases->push_back({"no record", std::nullopt, std::nullopt});
        cases->push_back({"a record of another type is none", OldValue("PictureType=1"), OldValue("PictureType=1")});
    }
    spotlight.push_back({"a type of another kind", textType, textTypeSized});

    // The helper builds the step name from version and container, here
    // "V0015_BackgroundMigration". The last argument must be given, as its default is 3.
    ExpectCurrentPictureRewrites("V0015", {"BackgroundSettings", "LockscreenSettings"}, targets, 14);
    ExpectCurrentPictureRewrites("V0015", {"WinSpotlightSettings"}, spotlight, 14);
}

// Unlike the native size, the address depends on the type in all three containers: types 0, 2 and
// none leave the record as it was. With type 1 a blank address still has an effect, as the old
// landscape address is expected to be gone afterwards.
TEST_F(OldStoreTest, SpotlightPicturesGetTheirAddressAsLandscapeAddress) {
    const std::vector<CurrentPictureCase> cases = {
        {"spotlight picture",
         OldRecord{{"PictureType", std::int32_t(1)}, {"DefaultPictureUri", "ms-appdata:///local/s.jpg"}},
         OldRecord{{"PictureType", std::int32_t(1)},
                   {"DefaultPictureUri", "ms-appdata:///local/s.jpg"},
                   {"DefaultLandscapePictureUri", "ms-appdata:///local/s.jpg"}}},
        {"a landscape address is replaced",
         OldRecord{
             {"PictureType", std::int32_t(1)}, {"DefaultLandscapePictureUri", "old"}, {"DefaultPictureUri", "new"}},
         OldRecord{
             {"PictureType", std::int32_t(1)}, {"DefaultLandscapePictureUri", "new"}, {"DefaultPictureUri", "new"}}},
        {"a blank address is not copied",
         OldRecord{{"PictureType", std::int32_t(1)}, {"DefaultPictureUri", " "}, {"DefaultLandscapePictureUri", "old"}},
         OldRecord{{"PictureType", std::int32_t(1)}, {"DefaultPictureUri", " "}}},
        {"no address", OldRecord{{"PictureType", std::int32_t(1)}, {"Title", "A"}},
         OldRecord{{"PictureType", std::int32_t(1)}, {"Title", "A"}}},
        {"Bing picture", OldRecord{{"PictureType", std::int32_t(0)}, {"DefaultPictureUri", "b"}},
         OldRecord{{"PictureType", std::int32_t(0)}, {"DefaultPictureUri", "b"}}},
        {"local picture", OldRecord{{"PictureType", std::int32_t(2)}, {"DefaultPictureUri", "l"}},
         OldRecord{{"PictureType", std::int32_t(2)}, {"DefaultPictureUri", "l"}}},
        {"no type", OldRecord{{"DefaultPictureUri", "u"}}, OldRecord{{"DefaultPictureUri", "u"}}},
        {"no record", std::nullopt, std::nullopt},
    };
    ExpectCurrentPictureRewrites("V0019", {"BackgroundSettings", "LockscreenSettings", "WinSpotlightSettings"}, cases,
                                 18);
}

// The type check is strict: a 64-bit 1 or a Boolean true is not accepted for the 32-bit picture
// type, and the run ends with the bad value still in place.
TEST_F(OldStoreTest, ARecordValueOfAnotherTypeFailsTheRunAndKeepsTheVersion) {
    const std::vector<FailureCase> cases = {
        {"task record as text", kTasks, {}, 13, "TasksMigration", "14"},
        {"picture type as text", "BackgroundSettings",
         OldRecord{{"PictureType", "1"}, {"OptimalPictureSize", QSizeF(2560, 1440)}}, 14, "BackgroundMigration", "15"},
        {"optimal size as text", "LockscreenSettings",
         OldRecord{{"PictureType", std::int32_t(1)}, {"OptimalPictureSize", "2560x1440"}}, 14, "LockscreenMigration",
         "15"},
        {"spotlight optimal size as a number", "WinSpotlightSettings",
         OldRecord{{"OptimalPictureSize", std::int32_t(2560)}}, 14, "WinSpotlightMigration", "15"},
        {"picture type as a wider number", "WinSpotlightSettings",
         OldRecord{{"PictureType", std::int64_t(1)}, {"DefaultPictureUri", "u"}}, 18, "WinSpotlightMigration", "19"},
        {"picture type as a Boolean", "LockscreenSettings",
         OldRecord{{"PictureType", true}, {"DefaultPictureUri", "u"}}, 18, "LockscreenMigration", "19"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        StoredValues before;
        // The faulty value goes in first in either branch, because the comparison after the run
        // picks it out as the first element.
        if (c.container == kTasks) before.push_back(Local(kTasks, "BackgroundTaskSyncDailyBingImage", "not a record"));
        else before.push_back(Local(c.container, "CurrentImage", c.record));
        // Values of later steps, which must not be reached.
        before.push_back(Local("GeneralSettings", "OptimalPictureSize", QSizeF(1920, 1080)));
        before.push_back(Local("BingSettings", "CurrentImage",
                               OldRecord{{"PictureType", std::int32_t(1)}, {"DefaultPictureUri", "u"}}));
        WriteStored(before);

        // Stores the starting version, runs the real engine and hands the exception back instead
        // of throwing it, so the checks below can still run.
        const auto failure = MigrateFrom(c.from);

        EXPECT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(failure));
        EXPECT_EQ(StoredVersion(), c.from);
        // From 13 the whole store must be unchanged, which also shows that the version 15 step
        // removing the general optimal size never ran. In the other rows only the failing
        // container is compared, which leaves open what other steps of the same version did
        // elsewhere.
        if (c.from == 13) EXPECT_EQ(StoreLines(), Lines(before));
        else EXPECT_EQ(StoreLines({c.container}), Lines({before[0]}));
        const auto reports = All("error:DME001");
        // Emptying the store also cleared earlier reports, so the count covers this row alone. It
        // has to be an assertion that stops the test, since the first report is indexed next.
        ASSERT_EQ(reports.size(), 1u);
        const Json& p = reports[0]["properties"];
        EXPECT_EQ(p["StepName"], c.stepName);
        EXPECT_EQ(p["StepAppVersion"], c.appVersion);
        EXPECT_EQ(p["MigrationRecoveryState"], "NotImplemented");
        // The report carries the record as it was stored, each entry as display text under its key
        // prefixed with "CurrentImage.". The task row has no entries, so nothing is checked for it
        // here.
        for (const auto& [key, value] : c.record)
            EXPECT_EQ(p["CurrentImage." + key.toStdString()], value.displayText().toStdString()) << key.toStdString();
        // The cast failure is looked for one level down, as the first inner exception of the one
        // reported.
        EXPECT_EQ(reports[0]["exception"]["innerExceptions"][0]["type"], "InvalidCastException");
        EXPECT_EQ(All("error:DME004").size(), 1u);
    }
}
