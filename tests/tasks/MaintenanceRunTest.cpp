// The runs of the notification-action, pre-installed and updated tasks, on
// a private bus with the real task host.
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/EntryClasses.h"
#include "tasks/Internal/PreInstalledBackgroundTask.h"
#include "tasks/Internal/SlideshowBackgroundTask.h"
#include "tasks/TaskActivation.h"
#include "tests/tasks/HostedTaskTest.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Brightmere::Test;
namespace App = Quorvel::BrightmereApp;
using App::Data::Containers::ITasksSettingsContainer;
using App::Platform::WaitFor;
using S = TaskExecutionStatus;

namespace {
const QString kPrefix = QStringLiteral("Quorvel.BrightmereApp.Tasks.");

std::shared_ptr<BT::BackgroundTaskInstance> Instance(const QString& cls, BT::TriggerDetails details) {
    return std::make_shared<BT::BackgroundTaskInstance>(BT::TaskRunArguments{kPrefix + cls, cls, details, false});
}

QString EndReason(std::optional<CompositeValue> (ITasksSettingsContainer::*get)()) {
    const auto record = (App::Data::Settings::TasksSettingsContainer()->*get)();
    return record ? record->at(QStringLiteral("LastRunEndReason")).toString() : QString();
}

QStringList RegisteredNames() {
    QStringList out;
    for (const auto& r : BT::BackgroundTaskRegistration::AllTasks()) out << r.Name;
    return out;
}

// Waits for the run's deferral; the run's outcome.
S RunToEnd(const App::Tasks::RunHandle& run, Activation& activation) {
    EXPECT_TRUE(activation.WaitCompleted());
    return run ? run->Outcome() : S::Running;
}

class MaintenanceRunTest : public HostedTaskTest {};
} // namespace

// The action's own result is the run's; an argument that is none of the
// program's actions fails the run.
TEST_F(MaintenanceRunTest, TheNotificationActionRunsWithItsArgument) {
    const struct {
        const char* argument;
        S outcome;
    } cases[] = {
        {"app-updates-later", S::Succeeded},
        {"bing-save", S::Failed}, // no picture of the archive to save
        {"m_bing", S::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        App::Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(Start());
        Activation activation(QStringLiteral("ToastActivationTypeBackgroundTask"),
                              BT::ToastNotificationActionTriggerDetail{QString::fromLatin1(c.argument)});
        auto run = App::Tasks::ToastActivationTypeBackgroundTask::Run(activation.instance);
        ASSERT_TRUE(run);
        EXPECT_EQ(RunToEnd(run, activation), c.outcome);
        EXPECT_EQ(EndReason(&ITasksSettingsContainer::BackgroundTaskToastActivation),
                  App::Tasks::Enums::ToString(c.outcome));
    }
    // Only the put-off action changed the put-off date: a week on.
    App::Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(Start());
    Activation activation(QStringLiteral("ToastActivationTypeBackgroundTask"),
                          BT::ToastNotificationActionTriggerDetail{QStringLiteral("app-updates-later")});
    RunToEnd(App::Tasks::ToastActivationTypeBackgroundTask::Run(activation.instance), activation);
    EXPECT_EQ(App::Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo(), Start().addDays(7));
}

// Started by anything but a notification's action, or by anything but the
// system's servicing trigger: nothing runs and nothing is recorded.
TEST_F(MaintenanceRunTest, TheActionAndUpdatedTasksRunOnlyForTheirTrigger) {
    const struct {
        const char* name;
        QString cls;
        BT::TriggerDetails details;
    } cases[] = {
        {"updated by time", QStringLiteral("UpdatedBackgroundTask"), std::monostate{}},
        {"updated by session", QStringLiteral("UpdatedBackgroundTask"),
         BT::SystemTriggerDetails{BT::SystemTriggerType::SessionConnected}},
        {"updated by user present", QStringLiteral("UpdatedBackgroundTask"),
         BT::SystemTriggerDetails{BT::SystemTriggerType::UserPresent}},
        {"updated by an action", QStringLiteral("UpdatedBackgroundTask"),
         BT::ToastNotificationActionTriggerDetail{QStringLiteral("app-updates-later")}},
        {"action by time", QStringLiteral("ToastActivationTypeBackgroundTask"), std::monostate{}},
        {"action by servicing", QStringLiteral("ToastActivationTypeBackgroundTask"),
         BT::SystemTriggerDetails{BT::SystemTriggerType::ServicingComplete}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = App::Tasks::TaskActivation::Activate(kPrefix + c.cls, Instance(c.cls, c.details));
        ASSERT_TRUE(started);
        EXPECT_FALSE(*started);
    }
    EXPECT_FALSE(App::Data::Settings::TasksSettingsContainer()->BackgroundTaskUpdated());
    EXPECT_FALSE(App::Data::Settings::TasksSettingsContainer()->BackgroundTaskToastActivation());
    EXPECT_FALSE(App::Tasks::UpdatedBackgroundTask::OnRun(nullptr));
    EXPECT_FALSE(App::Tasks::PreInstalledBackgroundTask::OnRun(nullptr));
}

TEST(PreInstalledStatusTest, TheTwoTasksGiveOneStatus) {
    const struct {
        S sync, slideshow, expected;
    } cases[] = {
        {S::Succeeded, S::Succeeded, S::Succeeded},
        {S::PartiallySucceeded, S::Succeeded, S::PartiallySucceeded},
        {S::Succeeded, S::PartiallySucceeded, S::PartiallySucceeded},
        {S::PartiallySucceeded, S::Failed, S::Failed},
        {S::Failed, S::Succeeded, S::Failed},
        {S::Succeeded, S::Failed, S::Failed},
        // Neither task gives Skipped from its work (a sync with nothing to
        // do is Succeeded); anything but the three outcomes is not done.
        {S::Skipped, S::Succeeded, S::Failed},
        {S::Skipped, S::PartiallySucceeded, S::PartiallySucceeded},
        {S::Skipped, S::Failed, S::Failed},
        {S::Skipped, S::Skipped, S::Failed},
        // A step that never ended is not done.
        {S::Cancelled, S::Succeeded, S::Failed},
        {S::Succeeded, S::Running, S::Failed},
        {S::Cancelled, S::PartiallySucceeded, S::PartiallySucceeded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(App::Tasks::Enums::ToString(c.sync).toStdString() + " " +
                     App::Tasks::Enums::ToString(c.slideshow).toStdString());
        EXPECT_EQ(TI::PreInstalledBackgroundTask::CombineRunStatus(c.sync, c.slideshow), c.expected);
    }
}

// A sync that got only some of its work done and a slideshow with nothing to
// do: the run is partial. The notification action is registered first.
TEST_F(MaintenanceRunTest, APartialSyncMakesThePreInstalledRunPartial) {
    TestTask sync(QStringLiteral("PicturesSyncBackgroundTask"), {});
    sync.workResult = S::PartiallySucceeded;
    TI::SlideshowBackgroundTask slideshow;
    EXPECT_EQ(WaitFor(TI::PreInstalledBackgroundTask::RunTasksAsync(sync, slideshow)), S::PartiallySucceeded);
    EXPECT_EQ(sync.workCalls, 1);
    EXPECT_EQ(sync.displayCalls, 0); // called directly: no display check, no run decision
    EXPECT_TRUE(RegisteredNames().contains("ToastActivationTypeBackgroundTask"));
}

// The first run of a profile where nothing is to be synced yet: the run
// succeeded and every task that has something to do is registered.
TEST_F(MaintenanceRunTest, TheFirstRunRegistersEveryTaskAndSucceeds) {
    Activation activation(QStringLiteral("PreInstalledBackgroundTask"));
    auto run = App::Tasks::PreInstalledBackgroundTask::OnRun(activation.instance);
    ASSERT_TRUE(run);
    EXPECT_EQ(RunToEnd(run, activation), S::Succeeded);
    EXPECT_EQ(EndReason(&ITasksSettingsContainer::BackgroundTaskPreInstalled), "Succeeded");
    const QStringList names = RegisteredNames();
    EXPECT_TRUE(names.contains("ToastActivationTypeBackgroundTask")) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains("CheckUpdatesBackgroundTask")) << names.join(',').toStdString();

    // The servicing trigger runs the same work for the updated task.
    Activation updated(QStringLiteral("UpdatedBackgroundTask"),
                       BT::SystemTriggerDetails{BT::SystemTriggerType::ServicingComplete});
    auto updatedRun = App::Tasks::UpdatedBackgroundTask::OnRun(updated.instance);
    ASSERT_TRUE(updatedRun);
    EXPECT_EQ(RunToEnd(updatedRun, updated), S::Succeeded);
    EXPECT_EQ(EndReason(&ITasksSettingsContainer::BackgroundTaskUpdated), "Succeeded");
}
