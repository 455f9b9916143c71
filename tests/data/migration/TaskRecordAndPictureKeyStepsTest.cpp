#include <gtest/gtest.h>

#include "tests/data/migration/OldStoreFixture.h"

using namespace Brightmere::Test;
using Quorvel::BrightmereApp::Platform::AppData::ApplicationData;

namespace {

const QString kTasks = QStringLiteral("TasksSettings");

} // namespace

TEST_F(OldStoreTest, TheRetiredProfileTaskRecordIsDroppedAndNothingElse) {
    struct Case {
        const char* name;
        StoredValues before;
        StoredValues after;
    };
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
        FreshStore();
        WriteStored(c.before);

        RealStep("V0002_TasksMigration").Run(1);

        EXPECT_EQ(StoreLines(), Lines(c.after));
        EXPECT_TRUE(ApplicationData::Current().LocalSettings().HasContainer(kTasks));
    }
}
