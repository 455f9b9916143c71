/*
 * Checks how an ABackgroundTask becomes a settings record and comes back from one. ToLocalSettings
 * turns the task into a CompositeValue, StoreAndReadBack takes that through the settings
 * container, and LoadFromLocalSettings builds a task from the result, or gives none. The cases go
 * from the shape of a new record, through a full round trip, to damaged records made in memory by
 * removing a key or changing its type. Readers of old settings depend on which damage gives none,
 * which gives a fallback value and which throws.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "data/Settings.h"
#include "platform/Exception.h"
#include "tasks/ABackgroundTask.h"
#include "tests/support/AppDataHome.h"

using namespace Brightmere::Test;
using Quorvel::BrightmereApp::Platform::CompositeValue;
using Quorvel::BrightmereApp::Platform::SettingsValue;
using Quorvel::BrightmereApp::Tasks::ABackgroundTask;

namespace {
class TaskRecordTest : public AppDataHomeTest {};

const QString kEntry = QStringLiteral("Quorvel.BrightmereApp.Tasks.CheckUpdatesBackgroundTask");

// Uses the container's setter and getter instead of handing the value straight back, so a type or
// offset lost on the way through shows up. The CheckUpdates record is overwritten on every call.
std::optional<CompositeValue> StoreAndReadBack(const CompositeValue& value) {
    auto* tasks = Quorvel::BrightmereApp::Data::Settings::TasksSettingsContainer();
    tasks->SetBackgroundTaskCheckUpdates(value);
    return tasks->BackgroundTaskCheckUpdates();
}
} // namespace

TEST_F(TaskRecordTest, ANewRecordHasTheNineKeysInOrderAndDatesOf1970LocalWithTheirOffset) {
    // London kept summer time all through 1970: that date's offset, not today's.
    qputenv("TZ", "Europe/London");
    ::tzset();
    // With London at UTC+1 on that date, local midnight of 1 January 1970 is 23:00 UTC on 31
    // December 1969, which the next check spells out.
    EXPECT_EQ(ABackgroundTask::MinDateTimeOffset().offsetFromUtc(), 3600);
    EXPECT_EQ(ABackgroundTask::MinDateTimeOffset().toUTC(), QDateTime(QDate(1969, 12, 31), QTime(23, 0), Qt::UTC));
    const ABackgroundTask task(QStringLiteral("CheckUpdatesBackgroundTask"), kEntry);
    const QDateTime local(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(ABackgroundTask::MinDateTimeOffset(), local);
    // QDateTime's == compares instants only, so the equality above would also hold for the same
    // moment under another offset; the offset needs its own check.
    EXPECT_EQ(ABackgroundTask::MinDateTimeOffset().offsetFromUtc(), local.offsetFromUtc());
    // A different date from MinDateTimeOffset: that one stands in a new record for "not yet", this
    // one is what a date key of the wrong type reads as.
    EXPECT_EQ(ABackgroundTask::SmallestDateTime().date(), QDate(1, 1, 1));
    EXPECT_EQ(ABackgroundTask::SmallestDateTime().offsetFromUtc(), 0);

    const auto stored = StoreAndReadBack(task.ToLocalSettings());
    ASSERT_TRUE(stored);
    // Comparing vectors makes the order count too: swapping two keys in ToLocalSettings fails here
    // even if no key is lost.
    EXPECT_EQ(stored->keys(),
              (std::vector<QString>{"Name", "EntryPoint", "LastRegister", "LastUnregister", "LastRun",
                                    "LastRunSucceeded", "LastRunEndReason", "LastRunDuration", "Periodicity"}));
    EXPECT_EQ(stored->at("LastRun"), SettingsValue(ABackgroundTask::MinDateTimeOffset())); // instant and offset
    EXPECT_EQ(stored->at("LastRunEndReason"), SettingsValue(QStringLiteral("")));
    EXPECT_EQ(stored->at("Periodicity"), SettingsValue(std::int32_t(0)));
}

TEST_F(TaskRecordTest, ARecordReadsBackWhatWasWrittenAndRecordsWithoutNameOrEntryPointAreNone) {
    ABackgroundTask task(QStringLiteral("CheckUpdatesBackgroundTask"), kEntry);
    // 10:30 at five hours behind UTC is 15:30 UTC; an offset that is neither zero nor likely to be
    // the machine's own shows whether it is kept.
    task.LastRun = QDateTime(QDate(2026, 3, 2), QTime(10, 30), Qt::OffsetFromUTC, -5 * 3600);
    task.IsLastRunSucceeded = true;
    task.LastRunEndReason = QStringLiteral("PartiallySucceeded");
    task.LastRunDuration = 2.75;
    task.Periodicity = 4320;
    const auto back = ABackgroundTask::LoadFromLocalSettings(StoreAndReadBack(task.ToLocalSettings()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToLocalSettings(), task.ToLocalSettings());
    EXPECT_EQ(back->LastRun.offsetFromUtc(), -5 * 3600);

    EXPECT_FALSE(ABackgroundTask::LoadFromLocalSettings(std::nullopt));
    for (const char* missing : {"Name", "EntryPoint"}) {
        // A fresh copy each time, so the second round lacks EntryPoint alone and not Name as well.
        CompositeValue v = task.ToLocalSettings();
        v.remove(QString::fromLatin1(missing));
        EXPECT_FALSE(ABackgroundTask::LoadFromLocalSettings(v)) << missing;
    }
    // Only the two are needed: the rest keeps a new record's values.
    const auto bare = ABackgroundTask::LoadFromLocalSettings(CompositeValue{
        {"Name", SettingsValue(QStringLiteral("CheckUpdatesBackgroundTask"))}, {"EntryPoint", SettingsValue(kEntry)}});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->ToLocalSettings(),
              ABackgroundTask(QStringLiteral("CheckUpdatesBackgroundTask"), kEntry).ToLocalSettings());
}

TEST_F(TaskRecordTest, KeysOfAnotherTypeReadAsTheSmallestDateOrNoTextOrFail) {
    const CompositeValue base = ABackgroundTask(QStringLiteral("CheckUpdatesBackgroundTask"), kEntry).ToLocalSettings();
    // Copies the good record and replaces one key, so each case below has a single wrong type and
    // base stays whole.
    auto with = [&](const char* key, SettingsValue value) {
        CompositeValue v = base;
        v.set(QString::fromLatin1(key), std::move(value));
        return v;
    };
    for (const char* date : {"LastRegister", "LastUnregister", "LastRun"}) {
        // The text reads like a date on purpose: it is not parsed, the type alone decides.
        const auto r = ABackgroundTask::LoadFromLocalSettings(with(date, SettingsValue(QStringLiteral("2026-03-02"))));
        ASSERT_TRUE(r);
        const QDateTime value = std::string(date) == "LastRun"        ? r->LastRun
                                : std::string(date) == "LastRegister" ? r->LastRegister
                                                                      : r->LastUnregister;
        EXPECT_EQ(value, ABackgroundTask::SmallestDateTime()) << date;
    }
    const auto reason =
        ABackgroundTask::LoadFromLocalSettings(with("LastRunEndReason", SettingsValue(std::int32_t(1))));
    ASSERT_TRUE(reason);
    // Null, not merely empty: a reason of the wrong type stays distinguishable from a new record's
    // reason.
    EXPECT_TRUE(reason->LastRunEndReason.isNull());
    // These three have no fallback. Left out, they take a new record's values, as the bare record
    // above shows, but with another type the whole load throws, so a caller must be ready for the
    // exception as well as for none.
    for (const char* strict : {"LastRunSucceeded", "LastRunDuration", "Periodicity"})
        EXPECT_THROW(ABackgroundTask::LoadFromLocalSettings(with(strict, SettingsValue(QStringLiteral("1")))),
                     Quorvel::BrightmereApp::Platform::InvalidCastException)
            << strict;
}
