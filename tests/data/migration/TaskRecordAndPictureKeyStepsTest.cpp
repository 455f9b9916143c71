/*
 * Checks three single migration steps, and one failing run of the whole migration, against a store
 * filled with old values. The tests that run a step write the old values, run it and compare the
 * store's lines with the expected ones, so an unexpected extra or missing value fails as well as a
 * wrong one. The picture tests hand tables of before and after records to a shared helper, while
 * the task tests loop over their own or write a single store. The last test starts from a stored
 * version and looks at the failure, the version kept and the error reports.
 */
#include <QDateTime>
#include <QSizeF>
#include <gtest/gtest.h>
#include <time.h>

#include "core/Extensions.h"
#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::AppData::ApplicationData;

namespace {

const QString kTasks = QStringLiteral("TasksSettings");
// The containers whose current picture versions 4 and 7 rewrite.
const QStringList kPictureContainers = {"BackgroundSettings", "LockscreenSettings", "BingSettings"};

// The local time zone for one test.
class LocalZone {
public:
    // Both members are read before `TZ` is overwritten. `had_` is needed because `qgetenv` gives
    // an empty array both for an unset variable and for one set to nothing. `tzset` makes the C
    // library take up the new value.
    explicit LocalZone(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts the process-wide zone back, even when an ASSERT leaves the test early, so later tests
    // don't run in this one.
    ~LocalZone() {
        if (had_) qputenv("TZ", saved_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

} // namespace

TEST_F(OldStoreTest, TheRetiredProfileTaskRecordIsDroppedAndNothingElse) {
    struct Case {
        const char* name;
        StoredValues before;
        StoredValues after;
    };
    // The same contents go under every key, so only the key and the store, local or roaming, can
    // decide what is dropped.
    const OldRecord record{{"Name", "Slideshow"}, {"LastRun", QDateTime(QDate(2019, 3, 2), QTime(7, 0), Qt::UTC)}};
    const std::vector<Case> cases = {
        {"no tasks container", {}, {}},
        {"profile record beside others",
         {Local(kTasks, "BackgroundTaskSyncUserProfile", record), Local(kTasks, "BackgroundTaskSlideshow", record),
          Roaming(kTasks, "BackgroundTaskSyncUserProfile", record)},
         {Local(kTasks, "BackgroundTaskSlideshow", record), Roaming(kTasks, "BackgroundTaskSyncUserProfile", record)}},
        {"profile record of another type", {Local(kTasks, "BackgroundTaskSyncUserProfile", "text")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store, or values left by the case before would show up in
        // `StoreLines()`.
        FreshStore();
        WriteStored(c.before);

        RealStep("V0002_TasksMigration").Run(1);

        EXPECT_EQ(StoreLines(), Lines(c.after));
        // Expected in every case: also in the first, which writes no value, and in the last, whose
        // only record is dropped.
        EXPECT_TRUE(ApplicationData::Current().LocalSettings().HasContainer(kTasks));
    }
}

TEST_F(OldStoreTest, TheCurrentPictureAddressGetsItsNewKeyAndThePreviewAddressGoes) {
    // Two spaces count as no address, just like an empty string. When both keys are present, "old"
    // replaces "new", but a record with only `DefaultPictureUri` comes through unchanged. A text
    // value in the record's place stays as it is.
    const std::vector<CurrentPictureCase> cases = {
        {"address and preview",
         OldRecord{{"PictureUri", "ms-appdata:///local/Bing/a.jpg"},
                   {"PicturePreviewUri", "ms-appdata:///local/p.jpg"},
                   {"Title", "A"}},
         OldRecord{{"Title", "A"}, {"DefaultPictureUri", "ms-appdata:///local/Bing/a.jpg"}}},
        {"an empty address is not kept", OldRecord{{"PictureUri", ""}, {"Title", "A"}}, OldRecord{{"Title", "A"}}},
        {"a blank address is not kept", OldRecord{{"PictureUri", "  "}}, OldRecord{}},
        {"the old address wins over a new one", OldRecord{{"DefaultPictureUri", "new"}, {"PictureUri", "old"}},
         OldRecord{{"DefaultPictureUri", "old"}}},
        {"preview only", OldRecord{{"PicturePreviewUri", "p"}, {"Title", "A"}}, OldRecord{{"Title", "A"}}},
        {"already converted", OldRecord{{"DefaultPictureUri", "d"}}, OldRecord{{"DefaultPictureUri", "d"}}},
        {"no record", std::nullopt, std::nullopt},
        {"a record of another type is none", OldValue("PictureUri=a"), OldValue("PictureUri=a")},
    };
    ExpectCurrentPictureRewrites("V0004", kPictureContainers, cases);
}

TEST_F(OldStoreTest, ThePictureSizeIsCopiedAsTheOptimalSize) {
    // The source key stays beside its copy: 1366x768 ends up under both keys and the earlier
    // 800x600 is lost.
    const std::vector<CurrentPictureCase> cases = {
        {"size", OldRecord{{"PictureSize", QSizeF(1920, 1200)}, {"Title", "A"}},
         OldRecord{{"PictureSize", QSizeF(1920, 1200)}, {"Title", "A"}, {"OptimalPictureSize", QSizeF(1920, 1200)}}},
        {"an older optimal size is replaced",
         OldRecord{{"OptimalPictureSize", QSizeF(800, 600)}, {"PictureSize", QSizeF(1366, 768)}},
         OldRecord{{"OptimalPictureSize", QSizeF(1366, 768)}, {"PictureSize", QSizeF(1366, 768)}}},
        {"no size", OldRecord{{"Title", "A"}}, OldRecord{{"Title", "A"}}},
        {"no record", std::nullopt, std::nullopt},
    };
    ExpectCurrentPictureRewrites("V0007", kPictureContainers, cases);
}

TEST_F(OldStoreTest, ATaskRecordWithoutAReadableLastRunGetsLocalMidnightOf1970) {
    // Must come before the step runs, as the expected midnight is a local one. At +05:30 it is
    // 1969-12-31 18:30 in UTC, so a step that used UTC midnight would fail here.
    const LocalZone zone("Asia/Kolkata");
    const QDateTime never = QDateTime::fromString("1970-01-01T00:00:00.000+05:30", Qt::ISODateWithMs);
    ASSERT_TRUE(never.isValid());
    const QDateTime ran(QDate(2019, 3, 2), QTime(7, 0), Qt::UTC);
    struct Case {
        const char* name;
        // Two kinds of nothing are kept apart: `std::nullopt` leaves the key out, while a default
        // `OldValue()` is stored under it.
        std::optional<OldValue> lastRun; // none: the key is absent
        std::optional<OldValue> expected;
    };
    // Only a value stored as a date survives. Text that spells a valid date is still replaced, not
    // parsed.
    const std::vector<Case> cases = {
        {"a date", OldValue(ran), OldValue(ran)},
        {"a date as text", OldValue("2019-03-02T07:00:00Z"), OldValue(never)},
        {"a number", OldValue(std::int64_t(636871212000000000)), OldValue(never)},
        {"none stored", OldValue(), OldValue(never)},
        {"absent", std::nullopt, OldValue(never)},
    };
    const QStringList keys = {"BackgroundTaskPreInstalled", "BackgroundTaskSlideshow",
                              "BackgroundTaskSyncDailyPictures"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore();
        StoredValues before, after;
        for (const QString& key : keys) {
            OldRecord record{{"Name", key}};
            // Copied before `LastRun` is set, so in the absent case `record` holds just the name
            // while `converted` gains the date.
            OldRecord converted = record;
            if (c.lastRun) record.set("LastRun", *c.lastRun);
            converted.set("LastRun", *c.expected);
            before.push_back(Local(kTasks, key, record));
            after.push_back(Local(kTasks, key, converted));
        }
        // Records under other keys are not touched.
        const OldRecord older{{"Name", "SyncDailyBingImage"}, {"LastRun", "never"}};
        // Its `LastRun` is text, which under one of the three keys above would have been replaced.
        before.push_back(Local(kTasks, "BackgroundTaskSyncDailyBingImage", older));
        after.push_back(Local(kTasks, "BackgroundTaskSyncDailyBingImage", older));
        WriteStored(before);

        RealStep("V0008_TasksMigration").Run(7);

        EXPECT_EQ(StoreLines(), Lines(after));
    }
}

TEST_F(OldStoreTest, MissingTaskRecordsStayMissing) {
    // One record in need of conversion gives the step work to do, while the other two keys are
    // left out.
    WriteStored({Local(kTasks, "BackgroundTaskSlideshow", OldRecord{{"LastRun", "text"}})});

    RealStep("V0008_TasksMigration").Run(7);

    // The one line left is the slideshow record; filling in defaults for the absent keys would
    // make it three.
    EXPECT_EQ(StoreLines({kTasks}).size(), 1u);
    EXPECT_FALSE(ApplicationData::Current().LocalSettings().ContainsKey(kTasks, "BackgroundTaskPreInstalled"));
    EXPECT_FALSE(ApplicationData::Current().LocalSettings().ContainsKey(kTasks, "BackgroundTaskSyncDailyPictures"));
}

TEST_F(OldStoreTest, ATaskRecordOfAnotherTypeFailsTheRunAndKeepsTheVersion) {
    StoreVersion(7);
    // The second value lies outside the tasks container, so the comparison below also covers
    // settings the failing step has no part in.
    const StoredValues before = {
        Local(kTasks, "BackgroundTaskSlideshow", "not a record"),
        Local("BackgroundSettings", "SlideshowDirectory", "/home/u/Pictures/Holidays"),
    };
    WriteStored(before);

    // Runs the migration from version 7, not a lone step, and hands the failure back as a value to
    // inspect.
    const auto failure = MigrateFrom(7);

    EXPECT_TRUE(Core::Extensions::IsFailureOf<Migration::FatalDataMigrationException>(failure));
    EXPECT_EQ(StoredVersion(), 7u);
    // The steps after the failed one did not run.
    EXPECT_EQ(StoreLines(), Lines(before));
    const auto reports = All("error:DME001");
    // An ASSERT, because `reports[0]` is read next and must exist.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["properties"]["StepName"], "TasksMigration");
    EXPECT_EQ(reports[0]["properties"]["StepAppVersion"], "8");
    EXPECT_EQ(reports[0]["properties"]["MigrationRecoveryState"], "NotImplemented");
    EXPECT_EQ(All("error:DME004").size(), 1u);
}
