/*
 * Checks how the tasks and page-state containers keep their values in application data. A table
 * pairs key texts with getters and setters, so one loop can drive six accessor pairs, while Local
 * and Roaming look at the stored values behind them. The sample record is built from a name alone,
 * which lets two processes build equal records without exchanging them: the peer test writes the
 * slideshow record and the parent compares what it reads with its own copy.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "data/Settings/PageStateSettingsContainer.h"
#include "data/Settings/TasksSettingsContainer.h"
#include "platform/Exception.h"
#include "tests/data/SettingsTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Data::Containers;
using Core::Enums::PageKey;
using Platform::CompositeValue;
using Platform::SettingsValue;
using Platform::AppData::ApplicationData;

namespace {

using Getter = ITasksSettingsContainer::Record (TasksSettingsContainer::*)();
using Setter = void (TasksSettingsContainer::*)(const ITasksSettingsContainer::Record&);
// The accessors are held as pointers to members, so a call needs an object and the parentheses in
// (tasks.*r.get)(), because the call operator binds tighter than .* does.
struct RecordKey {
    const char* key;
    Getter get;
    Setter set;
};
const std::vector<RecordKey> kRecords{
    {"BackgroundTaskPreInstalled", &TasksSettingsContainer::BackgroundTaskPreInstalled,
     &TasksSettingsContainer::SetBackgroundTaskPreInstalled},
    {"BackgroundTaskUpdated", &TasksSettingsContainer::BackgroundTaskUpdated,
     &TasksSettingsContainer::SetBackgroundTaskUpdated},
    {"BackgroundTaskSyncDailyPictures", &TasksSettingsContainer::BackgroundTaskSyncDailyPictures,
     &TasksSettingsContainer::SetBackgroundTaskSyncDailyPictures},
    {"BackgroundTaskSlideshow", &TasksSettingsContainer::BackgroundTaskSlideshow,
     &TasksSettingsContainer::SetBackgroundTaskSlideshow},
    {"BackgroundTaskToastActivation", &TasksSettingsContainer::BackgroundTaskToastActivation,
     &TasksSettingsContainer::SetBackgroundTaskToastActivation},
    {"BackgroundTaskCheckUpdates", &TasksSettingsContainer::BackgroundTaskCheckUpdates,
     &TasksSettingsContainer::SetBackgroundTaskCheckUpdates},
};

// The result depends on name alone, so two calls with the same name compare equal. LastRun carries
// milliseconds and a fixed offset of 7200 seconds: 07:30:00.250 there is 05:30:00.250 UTC, so a
// store that dropped either part could be noticed.
CompositeValue Record(const QString& name) {
    return CompositeValue{
        {"Name", name},
        {"EntryPoint", "Quorvel.BrightmereApp.Tasks." + name},
        {"LastRun", QDateTime(QDate(2024, 6, 1), QTime(7, 30, 0, 250), Qt::OffsetFromUTC, 7200)},
        {"LastRunSucceeded", true},
        {"LastRunEndReason", QString("Completed")},
        {"LastRunDuration", Platform::TimeSpan(12'345'678)},
        {"Periodicity", std::int32_t(15)},
    };
}

class TaskRecordsTest : public Brightmere::Test::SettingsTest {};

} // namespace

// The second process of the cross-process case; run only through StartPeer.
TEST(AppDataPeer, DISABLED_Run) {
    QFile f(qEnvironmentVariable("HOME") + "/peer-task.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Stops a run that was not given this command; trimmed() lets the file end with a newline.
    ASSERT_EQ(QString::fromUtf8(f.readAll()).trimmed(), "write-task-record");
    TasksSettingsContainer tasks;
    tasks.SetBackgroundTaskSlideshow(Record("SlideshowBackgroundTask"));
}

TEST_F(TaskRecordsTest, EachRecordIsKeptWholeUnderItsKeyInTheLocalPart) {
    TasksSettingsContainer tasks;
    for (const auto& r : kRecords) {
        SCOPED_TRACE(r.key);
        // Since earlier passes have already written their records, this also shows that those
        // writes did not spill into the current key.
        EXPECT_EQ((tasks.*r.get)(), std::nullopt);   // never ran
        EXPECT_FALSE(Local("TasksSettings", r.key)); // and nothing was stored by the read
        (tasks.*r.set)(Record(r.key));
        EXPECT_EQ(Local("TasksSettings", r.key), SettingsValue(Record(r.key)));
        EXPECT_FALSE(Roaming("TasksSettings", r.key));
    }
    // Reads again once the six records are in place. Their names differ, so a getter tied to a
    // wrong key would return a record with another Name.
    for (const auto& r : kRecords) EXPECT_EQ((tasks.*r.get)(), Record(r.key)) << r.key;
    EXPECT_FALSE(tasks.HasChanged());

    tasks.SetBackgroundTaskUpdated(std::nullopt); // none deletes
    EXPECT_FALSE(Local("TasksSettings", "BackgroundTaskUpdated"));
    EXPECT_EQ(tasks.BackgroundTaskUpdated(), std::nullopt);
    tasks.SetBackgroundTaskCheckUpdates(CompositeValue{}); // an empty record is still a record
    EXPECT_EQ(tasks.BackgroundTaskCheckUpdates(), CompositeValue{});
}

TEST_F(TaskRecordsTest, ARecordOfAnotherTypeFails) {
    // Goes around the setter, which accepts only records, to put a string under the key.
    ApplicationData::Current().LocalContainer("TasksSettings").Set("BackgroundTaskSlideshow", QString("record"));
    TasksSettingsContainer tasks;
    EXPECT_THROW(tasks.BackgroundTaskSlideshow(), Platform::InvalidCastException);
    // An empty value counts as no record, whereas a value of the wrong type throws. The same
    // container object sees the replacement, so the getter has to look at the store on each call.
    ApplicationData::Current().LocalContainer("TasksSettings").Set("BackgroundTaskSlideshow", SettingsValue());
    EXPECT_EQ(tasks.BackgroundTaskSlideshow(), std::nullopt);
}

TEST_F(TaskRecordsTest, ARecordWrittenByAnotherProcessIsReadUnchanged) {
    TasksSettingsContainer tasks;
    // Reading before the peer writes matters: a container that remembered this first "none" would
    // fail the comparison at the end.
    EXPECT_EQ(tasks.BackgroundTaskSlideshow(), std::nullopt);
    std::unique_ptr<QProcess> peer(Brightmere::Test::StartPeer(nullptr, "write-task-record"));
    ASSERT_TRUE(Brightmere::Test::FinishedWell(peer.get()));
    EXPECT_EQ(tasks.BackgroundTaskSlideshow(), Record("SlideshowBackgroundTask"));
}

TEST_F(TaskRecordsTest, TheSelectedPageIsStoredAsItsNumber) {
    PageStateSettingsContainer pages;
    struct Case {
        PageKey key;
        std::int32_t stored;
    };
    // None comes after pages with non-zero numbers, so its 0 has to replace the stored 1; skipping
    // the write or deleting the key would fail the check.
    for (const auto& c : {Case{PageKey::Donation, 400}, Case{PageKey::About, 1}, Case{PageKey::None, 0},
                          Case{PageKey::AppUpdate, 900}}) {
        pages.SetShellPageSelectedSettings(c.key);
        EXPECT_EQ(Local("PageState", "ShellPageSelectedSettings"), SettingsValue(c.stored));
    }
    EXPECT_FALSE(pages.HasChanged());
}
