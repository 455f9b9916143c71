/*
 * Covers how a task run begins in its process: the one-time start-up made by the first task
 * object, the choice of a class by entry point, and a start-up that fails. Creating a task sets up
 * telemetry, data and the health and feedback hooks, all of it process-wide, so each case relies
 * on starting from a process that has not been started yet. TaskActivation::Activate then joins an
 * entry point to an instance, and the instance's Completed event says when the run is over and its
 * record can be read.
 */
#include <gtest/gtest.h>

#include "core/Feedback/Feedback.h"
#include "core/Health/HealthEngine.h"
#include "core/Telemetry.h"
#include "data/Startup.h"
#include "platform/Tasks/TaskEntryPoints.h"
#include "tasks/Internal/ProcessStartup.h"
#include "tasks/TaskActivation.h"
#include "tests/tasks/TaskTestSupport.h"
#include <QDir>
#include <QFile>

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp;
using Platform::Tasks::SystemTriggerDetails;
using Platform::Tasks::SystemTriggerType;
using Platform::Tasks::TaskEntryPoints;
using Platform::Tasks::ToastNotificationActionTriggerDetail;

namespace {
// The entry point is derived from the class name, so the two always belong together. Details left
// out stand for a run whose trigger brings none.
std::shared_ptr<BT::BackgroundTaskInstance> InstanceOf(const QString& className, BT::TriggerDetails details = {}) {
    return std::make_shared<BT::BackgroundTaskInstance>(
        BT::TaskRunArguments{TaskEntryPoints::EntryPointOf(className), className, details, false});
}
} // namespace

TEST_F(RunRoadTest, TheFirstTaskObjectStartsTheProcessAndNamesItsReports) {
    // The precondition of the case: if an earlier start-up were still in place, the checks after
    // MakeTask would pass without proving anything.
    EXPECT_FALSE(Data::Startup::IsInitialized());
    EXPECT_FALSE(Core::Health::HealthEngine::ValidateBatterySaverAction);
    auto first = MakeTask({}, QStringLiteral("CheckUpdatesBackgroundTask"));
    EXPECT_EQ(Core::Telemetry::Source(), Core::Enums::TelemetrySource::BackgroundTask);
    EXPECT_EQ(Core::Telemetry::SourceName(), "CheckUpdatesBackgroundTask");
    EXPECT_TRUE(Data::Startup::IsInitialized());
    // These hooks are empty until start-up fills them, as the check on the battery saver one above
    // shows, so testing them as booleans is enough to tell that they were connected.
    EXPECT_TRUE(Core::Health::HealthEngine::ValidateBackgroundTasksAction);
    EXPECT_TRUE(Core::Health::HealthEngine::ValidateFileSystemAccessAction);
    EXPECT_TRUE(Core::Health::HealthEngine::ValidateNetworkConnectionAction);
    EXPECT_TRUE(Core::Health::HealthEngine::ValidateBatterySaverAction);
    EXPECT_TRUE(Core::Feedback::PictureUpdateSchedulersDiagnosticDataAction);

    // Start-up is done once per process, so a later object of another class leaves the name on the
    // reports as it was.
    auto second = MakeTask({}, QStringLiteral("SlideshowBackgroundTask"));
    EXPECT_EQ(Core::Telemetry::SourceName(), "CheckUpdatesBackgroundTask");
}

TEST_F(RunRoadTest, EachEntryPointStartsItsClassAndTheFilteredClassesDeclineOtherTriggers) {
    auto* tasks = Data::Settings::TasksSettingsContainer();
    const struct {
        const char* className;
        BT::TriggerDetails details;
        bool runs;
        // A function and not a value, because the record has to be read anew before and after the
        // run.
        std::function<Data::Containers::ITasksSettingsContainer::Record()> record;
    } cases[] = {
        {"SlideshowBackgroundTask", {}, true, [&] { return tasks->BackgroundTaskSlideshow(); }},
        {"PicturesSyncBackgroundTask", {}, true, [&] { return tasks->BackgroundTaskSyncDailyPictures(); }},
        {"CheckUpdatesBackgroundTask", {}, true, [&] { return tasks->BackgroundTaskCheckUpdates(); }},
        {"PreInstalledBackgroundTask", {}, true, [&] { return tasks->BackgroundTaskPreInstalled(); }},
        {"UpdatedBackgroundTask", SystemTriggerDetails{SystemTriggerType::SessionConnected}, false,
         [&] { return tasks->BackgroundTaskUpdated(); }},
        {"UpdatedBackgroundTask", SystemTriggerDetails{SystemTriggerType::ServicingComplete}, true,
         [&] { return tasks->BackgroundTaskUpdated(); }},
        {"ToastActivationTypeBackgroundTask", SystemTriggerDetails{SystemTriggerType::UserPresent}, false,
         [&] { return tasks->BackgroundTaskToastActivation(); }},
        {"ToastActivationTypeBackgroundTask", ToastNotificationActionTriggerDetail{QStringLiteral("bing-save")}, true,
         [&] { return tasks->BackgroundTaskToastActivation(); }},
    };
    for (const auto& c : cases) {
        // Two classes appear twice, once declining and once running, so the class name alone would
        // not say which row failed.
        SCOPED_TRACE(std::string(c.className) + (c.runs ? " runs" : " declines"));
        const QString entry = TaskEntryPoints::EntryPointOf(QString::fromLatin1(c.className));
        auto instance = InstanceOf(QString::fromLatin1(c.className), c.details);
        int completions = 0;
        // Subscribed before Activate, so that even a run that completes at once is counted.
        auto done = instance->Completed().Subscribe([&] { ++completions; });
        // The runs before may have made it (the first run registers the notification action).
        const auto recordBefore = c.record();
        const auto run = Tasks::TaskActivation::Activate(entry, instance);
        // The answer has two levels: nothing at all means the entry point is unknown, while a null
        // run inside it means the class was found but declined the trigger.
        ASSERT_TRUE(run);
        EXPECT_EQ(bool(*run), c.runs);
        if (c.runs) {
            // The run goes on after Activate returns; the record is looked at only once completion
            // has been signalled.
            ASSERT_TRUE(WaitUntil([&] { return completions == 1; }));
            EXPECT_EQ((*run)->Name(), c.className);
            EXPECT_EQ((*run)->EntryPoint(), entry);
            ASSERT_TRUE(c.record());
            EXPECT_EQ(c.record()->at(QStringLiteral("EntryPoint")).toString(), entry);
        } else {
            // Compared with the earlier record instead of with none, as a row further up can
            // already have written one.
            EXPECT_EQ(c.record(), recordBefore); // nothing recorded, no event
            EXPECT_EQ(completions, 0);
        }
    }
    // Nothing at all for an unknown entry point, whereas the known one below, given no instance,
    // yields an answer holding a null run.
    EXPECT_FALSE(Tasks::TaskActivation::Activate(QStringLiteral("Quorvel.BrightmereApp.Tasks.Nothing"),
                                                 InstanceOf(QStringLiteral("Nothing"))));
    EXPECT_EQ(*Tasks::TaskActivation::Activate(TaskEntryPoints::EntryPointOf(QStringLiteral("SlideshowBackgroundTask")),
                                               nullptr),
              nullptr);
}

TEST_F(RunRoadTest, AStartUpThatFailsIsTriedAgainByTheNextTaskObject) {
    // The settings cannot be opened: a file stands where their folder goes.
    Platform::AppData::ApplicationData::CloseCurrent();
    const QString folder = Home().ConfigHome() + QStringLiteral("/brightmere");
    // The directory has to go first: a file cannot be opened for writing at a path where a
    // directory stands.
    QDir(folder).removeRecursively();
    {
        // The inner scope closes the file, but it stays on disk and keeps blocking the folder.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_ANY_THROW(MakeTask());
    // A failed start-up must not count as done, or the next task object would skip it and run
    // without settings.
    EXPECT_FALSE(TI::ProcessStartup::IsDone());
    EXPECT_FALSE(Data::Startup::IsInitialized());

    QFile::remove(folder);
    // Drops what the failed attempt may have left open, so the next object opens the settings
    // afresh from the path that is now free.
    Platform::AppData::ApplicationData::CloseCurrent();
    auto task = MakeTask();
    EXPECT_TRUE(TI::ProcessStartup::IsDone());
    EXPECT_TRUE(Data::Startup::IsInitialized());
    // The name comes from the attempt that succeeded; it is the one MakeTask gives when called
    // without arguments.
    EXPECT_EQ(Core::Telemetry::SourceName(), "TestBackgroundTask");
}
