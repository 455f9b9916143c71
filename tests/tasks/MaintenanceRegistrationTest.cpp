// The registrations of every task, as the real task host on a private bus
// holds them: in the order they were made.
#include <gtest/gtest.h>

#include "data/Settings.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/ABackgroundTask.h"
#include "tasks/EntryClasses.h"
#include "tasks/Internal/ToastActivationTypeBackgroundTask.h"
#include "tests/tasks/HostedTaskTest.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
namespace App = Quorvel::BrightmereApp;
using App::Platform::WaitFor;

namespace {
// These short names serve both as registration names and, behind kPrefix, as entry points. For the
// toast and update tasks the registration's name is the class name itself, so Only can look them
// up by exact match.
const QString kToast = QStringLiteral("ToastActivationTypeBackgroundTask");
const QString kSync = QStringLiteral("PicturesSyncBackgroundTask");
const QString kSlideshow = QStringLiteral("SlideshowBackgroundTask");
const QString kCheckUpdates = QStringLiteral("CheckUpdatesBackgroundTask");
const QString kPrefix = QStringLiteral("Quorvel.BrightmereApp.Tasks.");

// Walks the whole list instead of stopping at the first match, so that a second registration of
// the same name is reported. That report does not end the test, and the later match is then
// returned. No match gives nullopt, so callers assert the result before they dereference it.
std::optional<BackgroundTaskRegistration> Only(const QString& name) {
    std::optional<BackgroundTaskRegistration> found;
    for (const auto& r : BackgroundTaskRegistration::AllTasks()) {
        if (r.Name != name) continue;
        EXPECT_FALSE(found) << "registered twice: " << name.toStdString();
        found = r;
    }
    return found;
}

// The classes of the host's registrations in the order they were made, each
// once: a class whose registrations were made together appears once.
QStringList ClassOrder() {
    QStringList out;
    for (const auto& r : BackgroundTaskRegistration::AllTasks()) {
        // Keeps the part before the first underscore, and a name without one stays whole, so
        // several registrations named after one class count as that class.
        const QString cls = r.Name.section(QLatin1Char('_'), 0, 0);
        // Compares only with the last entry. A class whose registrations are split by another
        // class's is therefore listed twice, which makes the order check fail.
        if (out.isEmpty() || out.back() != cls) out << cls;
    }
    return out;
}

// Takes the container's getter as a member pointer, so one helper serves every task's record. The
// container is read at each call, so the result reflects what the tasks have stored by then.
std::optional<App::Tasks::ABackgroundTask>
RecordOf(std::optional<App::Platform::CompositeValue> (App::Data::Containers::ITasksSettingsContainer::*get)()) {
    return App::Tasks::ABackgroundTask::LoadFromLocalSettings((App::Data::Settings::TasksSettingsContainer()->*get)());
}

class MaintenanceRegistrationTest : public HostedTaskTest {
protected:
    void SetUp() override {
        HostedTaskTest::SetUp();
        // The slideshow is shown, so it has registrations of its own.
        App::Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(
            App::Data::Pictures::PictureSourceOption::Slideshow);
    }
};
} // namespace

TEST_F(MaintenanceRegistrationTest, ForcedEveryTaskIsRegisteredAnewInItsOrder) {
    // Kept as it is by any registration that is not forced: only the
    // withdrawn access, first, clears it.
    App::Tasks::ABackgroundTask old(kCheckUpdates, kPrefix + kCheckUpdates);
    // The period of 60 differs from the 4320 expected below, so an old registration that survived
    // would fail the trigger check, and one left beside the new one would be reported by Only.
    old.Register(TimeTrigger{60, false}, std::nullopt);

    WaitFor(App::Tasks::PreInstalledBackgroundTask::InitializeAllTasksAsync(true));

    const QStringList order = ClassOrder();
    // Filters the fixed order down to the classes that are there. The sync task may be absent,
    // since the check below does not require it, but if present it must stand between toast and
    // slideshow. An unknown class or a split group makes the lists differ.
    QStringList expected;
    for (const QString& cls : {kToast, kSync, kSlideshow, kCheckUpdates})
        if (order.contains(cls)) expected << cls;
    EXPECT_EQ(order, expected);
    for (const QString& cls : {kToast, kSlideshow, kCheckUpdates})
        EXPECT_TRUE(order.contains(cls)) << cls.toStdString();

    const auto toast = Only(kToast);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->TaskEntryPoint, kPrefix + kToast);
    EXPECT_EQ(toast->Trigger, BackgroundTrigger(ToastNotificationActionTrigger{}));
    EXPECT_TRUE(toast->Conditions.empty());
    EXPECT_FALSE(toast->CancelOnConditionLoss);

    const auto check = Only(kCheckUpdates);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->TaskEntryPoint, kPrefix + kCheckUpdates);
    EXPECT_EQ(check->Trigger, BackgroundTrigger(TimeTrigger{4320, false}));
    // Vectors are compared element by element, so the order of the conditions matters as well as
    // their presence.
    EXPECT_EQ(check->Conditions, (std::vector<SystemCondition>{{SystemConditionType::InternetAvailable},
                                                               {SystemConditionType::SessionConnected},
                                                               {SystemConditionType::UserPresent}}));
    EXPECT_TRUE(check->CancelOnConditionLoss);

    const auto checkRecord = RecordOf(&App::Data::Containers::ITasksSettingsContainer::BackgroundTaskCheckUpdates);
    ASSERT_TRUE(checkRecord);
    EXPECT_EQ(checkRecord->Periodicity, 4320);
    // The clock is not advanced in this test, so a registration made during it carries the start
    // time exactly.
    EXPECT_EQ(checkRecord->LastRegister, Start());
    const auto toastRecord = RecordOf(&App::Data::Containers::ITasksSettingsContainer::BackgroundTaskToastActivation);
    ASSERT_TRUE(toastRecord);
    // The action trigger has no period, and the record holds 0 for it.
    EXPECT_EQ(toastRecord->Periodicity, 0);
    EXPECT_EQ(toastRecord->LastRegister, Start());
}

// Once made, neither a forced nor a plain registration touches them; one the
// host no longer holds is made again, when background work is allowed.
TEST_F(MaintenanceRegistrationTest, TheSingleRegistrationsAreMadeOnceAndKept) {
    WaitFor(App::Tasks::PreInstalledBackgroundTask::InitializeAllTasksAsync(false));
    const auto toast = Only(kToast);
    const auto check = Only(kCheckUpdates);
    ASSERT_TRUE(toast && check);

    WaitFor(App::Tasks::ToastActivationTypeBackgroundTask::ForceInitializeAsync());
    WaitFor(App::Tasks::CheckUpdatesBackgroundTask::ForceInitializeAsync());
    WaitFor(App::Tasks::PreInstalledBackgroundTask::InitializeAllTasksAsync(false));
    // The host gives a new registration a new id, as the last check of the next step shows, so an
    // equal id proves that the registration was left alone and not replaced by a like one.
    EXPECT_EQ(Only(kToast)->TaskId, toast->TaskId);
    EXPECT_EQ(Only(kCheckUpdates)->TaskId, check->TaskId);

    // Removes the registration directly at the host, without going through the task. The plain
    // InitializeAsync that follows must notice the loss by itself.
    UnregisterTasks(check->TaskId, false);
    WaitFor(App::Tasks::CheckUpdatesBackgroundTask::InitializeAsync());
    const auto again = Only(kCheckUpdates);
    ASSERT_TRUE(again);
    EXPECT_NE(again->TaskId, check->TaskId);

    // Both go before access is withdrawn. Otherwise the absence checked at the end could not tell
    // a refused registration from a removed one.
    UnregisterTasks(kCheckUpdates, false);
    UnregisterTasks(kToast, false);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(TaskHostProtocol::Service), QLatin1String(TaskHostProtocol::Path),
        QLatin1String(TaskHostProtocol::Interface), QStringLiteral("SetBackgroundWorkAllowed"));
    call.setArguments({false});
    // The call blocks until the host replies, so the refusal is in force before the tasks are
    // initialised.
    ASSERT_NE(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ErrorMessage);
    WaitFor(App::Tasks::ToastActivationTypeBackgroundTask::InitializeAsync());
    WaitFor(App::Tasks::CheckUpdatesBackgroundTask::InitializeAsync());
    EXPECT_FALSE(Only(kToast));
    EXPECT_FALSE(Only(kCheckUpdates));
}

// A platform without the notification-action trigger: the registration made
// before goes, and no new one is made.
TEST_F(MaintenanceRegistrationTest, WithoutTheActionTriggerTypeTheRegistrationIsRemoved) {
    // Both probes write to this list, so the check after the first run shows that the trigger type
    // was asked for exactly once, by its full name.
    QStringList asked;
    auto present = [&asked](const QString& type) {
        asked << type;
        return true;
    };
    auto absent = [&asked](const QString& type) {
        asked << type;
        return false;
    };
    WaitFor(std::make_shared<TI::ToastActivationTypeBackgroundTask>(present)->InitializeAsync());
    ASSERT_TRUE(Only(kToast));
    EXPECT_EQ(asked, QStringList{"Windows.ApplicationModel.Background.ToastNotificationActionTrigger"});

    // Moves the clock so that the removal can be told from the registration: three minutes later
    // is Start() plus 180 seconds.
    clock->Advance(std::chrono::minutes(3));
    WaitFor(std::make_shared<TI::ToastActivationTypeBackgroundTask>(absent)->ForceInitializeAsync());
    EXPECT_FALSE(Only(kToast));
    const auto record = RecordOf(&App::Data::Containers::ITasksSettingsContainer::BackgroundTaskToastActivation);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->LastUnregister, Start().addSecs(180));

    WaitFor(std::make_shared<TI::ToastActivationTypeBackgroundTask>(absent)->InitializeAsync());
    EXPECT_FALSE(Only(kToast));
}
