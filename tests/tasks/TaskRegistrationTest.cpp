/*
 * Registers, renews and removes tasks through ABackgroundTask and checks the outcome in the task
 * host's own list, read with BackgroundTaskRegistration::AllTasks. A task has one main
 * registration under its plain name and can have further ones named with a trigger suffix; the two
 * kinds follow different rules when registered twice. Times come from the fixture's clock, which
 * the cases move by hand, so renewal can be checked to the minute. The last cases run without a
 * task host, to see what access and renewal answer then.
 */
#include <QDBusMessage>
#include <gtest/gtest.h>

#include "core/Telemetry.h"
#include "platform/Tasks/BackgroundTaskRegistration.h"
#include "platform/WaitFor.h"
#include "tasks/ABackgroundTask.h"
#include "tasks/Helpers/TasksHelper.h"
#include "tasks/schedulers/SchedulerMinutes.h"
#include "tests/tasks/HostedTaskTest.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Brightmere::Test;
using namespace Quorvel::BrightmereApp::Platform::Tasks;
using Quorvel::BrightmereApp::Tasks::ABackgroundTask;
using Quorvel::BrightmereApp::Tasks::Helpers::TasksHelper;

namespace {
const QString kSlideshow = QStringLiteral("SlideshowBackgroundTask");
const QString kSlideshowEntry = QStringLiteral("Quorvel.BrightmereApp.Tasks.SlideshowBackgroundTask");

ABackgroundTask Slideshow() { return ABackgroundTask(kSlideshow, kSlideshowEntry); }

// Returns every match instead of the first, so a registration added twice shows as a size of 2.
// The name must match exactly: the main name does not find the ones with a suffix.
std::vector<BackgroundTaskRegistration> Named(const QString& name) {
    std::vector<BackgroundTaskRegistration> out;
    for (const auto& r : BackgroundTaskRegistration::AllTasks())
        if (r.Name == name) out.push_back(r);
    return out;
}

// A private bus with the real task host on it; its runs do nothing.
class TaskRegistrationTest : public HostedTaskTest {};
} // namespace

TEST_F(TaskRegistrationTest, TheMainRegistrationIsReplacedAndItsRemovalIsRecorded) {
    ABackgroundTask task = Slideshow();
    EXPECT_FALSE(task.IsRegistred());
    task.Register(TimeTrigger{60, false}, std::nullopt);
    // Differs from the first call in both interval and condition, so the checks below can tell a
    // replacement from a first registration that was kept.
    task.Register(TimeTrigger{30, false}, SystemCondition{SystemConditionType::InternetAvailable});
    const auto main = Named(kSlideshow);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].Trigger, BackgroundTrigger(TimeTrigger{30, false}));
    EXPECT_EQ(main[0].TaskEntryPoint, kSlideshowEntry);
    EXPECT_TRUE(main[0].CancelOnConditionLoss); // it needs the internet
    EXPECT_TRUE(task.IsRegistred());

    // Set to something other than zero so that the reset by Unregister can be seen.
    task.Periodicity = 30;
    // Moves the clock off its start, so that LastUnregister must be the time of removal: 5 minutes
    // are the 300 seconds expected below.
    clock->Advance(std::chrono::minutes(5));
    task.Unregister(false);
    EXPECT_FALSE(task.IsRegistred());
    EXPECT_EQ(task.Periodicity, 0);
    EXPECT_EQ(task.LastUnregister, Start().addSecs(300));
}

TEST_F(TaskRegistrationTest, ASystemTriggerRegistrationIsAddedOnceAndRemovedBySuffix) {
    const ABackgroundTask task = Slideshow();
    task.RegisterWithTrigger(QStringLiteral("UserPresent"), SystemTrigger{SystemTriggerType::UserPresent, false},
                             std::nullopt);
    // Already there: left as it is, whatever trigger is asked for now.
    task.RegisterWithTrigger(QStringLiteral("UserPresent"), SystemTrigger{SystemTriggerType::SessionConnected, true},
                             SystemCondition{SystemConditionType::InternetAvailable});
    // The host knows it by the task's name, an underscore and the suffix.
    auto present = Named(kSlideshow + QStringLiteral("_UserPresent"));
    ASSERT_EQ(present.size(), 1u);
    EXPECT_EQ(present[0].Trigger, BackgroundTrigger(SystemTrigger{SystemTriggerType::UserPresent, false}));
    // The second call asked for an internet condition; false here shows that nothing of that call
    // was taken over, not just its trigger.
    EXPECT_FALSE(present[0].CancelOnConditionLoss);
    EXPECT_FALSE(task.IsRegistred()); // only the main registration counts

    task.UnregisterWithTrigger(QStringLiteral("SessionConnected"), false); // none: nothing
    task.UnregisterWithTrigger(QStringLiteral("UserPresent"), false);
    EXPECT_TRUE(BackgroundTaskRegistration::AllTasks().empty());
}

TEST_F(TaskRegistrationTest, ARegisteredTriggerIsRenewedOnlyWhenItsNextFiringMovedEnough) {
    ABackgroundTask task = Slideshow();
    task.Register(TimeTrigger{60, false}, std::nullopt);
    const QDateTime ten(QDate(2026, 3, 2), QTime(10, 0), Qt::OffsetFromUTC, 3600);
    task.Periodicity = 60;
    task.LastRegister = ten;
    // Later than LastRegister, and the run is what counts: 10:30 plus the 60 minutes of
    // Periodicity is 11:30. Counted from the registration at 10:00 it would be due at 11:00, and
    // the row for 49 would come out differently.
    task.LastRun = ten.addSecs(30 * 60);
    clock->Set(ten.addSecs(40 * 60)); // due at 11:30
    // The delta is in minutes from now, and the wanted firing lies one minute beyond it: 10:40
    // plus 45 plus 1 is 11:26. Renewal is needed when that is before the due time or at least 5
    // minutes after it; between the two the existing trigger stays. Force overrides this window,
    // but not Never.
    const struct {
        double delta;
        bool force, expected;
    } cases[] = {
        {45, false, true},    // wanted 11:26, before due
        {49, false, false},   // 11:30, due
        {50, false, false},   // 11:31
        {53.9, false, false}, // just under 5 minutes after due
        {54, false, true},    // 11:35, 5 minutes after due
        {50, true, true},     // forced
        {Quorvel::BrightmereApp::Tasks::Schedulers::Never, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // IsUpdateRequired is const, so the rows do not influence one another and their order is
        // free.
        EXPECT_EQ(task.IsUpdateRequired(c.delta, c.force), c.expected);
    }
    // The dates in the task no longer matter once the registration is gone: the same delta of 50
    // that was refused in the table now asks for one.
    task.Unregister(false);
    EXPECT_TRUE(task.IsUpdateRequired(50, false)); // not registered
    EXPECT_FALSE(task.IsUpdateRequired(Quorvel::BrightmereApp::Tasks::Schedulers::Never, false));
}

TEST_F(TaskRegistrationTest, BackgroundAccessFollowsTheUsersChoiceOnTheHost) {
    EXPECT_TRUE(Quorvel::BrightmereApp::Platform::WaitFor(TasksHelper::HasAccessAsync()));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(TaskHostProtocol::Service), QLatin1String(TaskHostProtocol::Path),
        QLatin1String(TaskHostProtocol::Interface), QStringLiteral("SetBackgroundWorkAllowed"));
    call.setArguments({false});
    // Waits for the host's reply, so the question below is not asked before the host has answered
    // the change. An error reply would leave the old choice in place, hence the assertion.
    ASSERT_NE(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ErrorMessage);
    EXPECT_FALSE(Quorvel::BrightmereApp::Platform::WaitFor(TasksHelper::HasAccessAsync()));
    // THP001 is the code the case without a host counts; a refusal by the user must not be
    // reported under it.
    EXPECT_TRUE(Errors("THP001").empty()); // an answer is no failure
}

TEST_F(RunRoadTest, WithoutATaskHostThereIsNoAccessAndOnlyTheFirstFailureIsReported) {
    PrivateBus bus; // nothing serves the host's name
    Quorvel::BrightmereApp::Core::Telemetry::SetPrivacyMode(Quorvel::BrightmereApp::Core::Enums::PrivacyMode::Full);
    Quorvel::BrightmereApp::Core::Telemetry::Initialize(
        Quorvel::BrightmereApp::Core::Enums::TelemetrySource::BackgroundTask, QStringLiteral("Test"));
    EXPECT_FALSE(Quorvel::BrightmereApp::Platform::WaitFor(TasksHelper::HasAccessAsync()));
    EXPECT_FALSE(Quorvel::BrightmereApp::Platform::WaitFor(TasksHelper::HasAccessAsync()));
    // Flushed before counting, so a second report still waiting to be written would be seen.
    Quorvel::BrightmereApp::Core::Telemetry::Flush();
    EXPECT_EQ(Errors("THP001").size(), 1u);
}

TEST_F(RunRoadTest, NeverNeedsNoRenewalEvenUnregisteredOrForcedAndAsksNoHost) {
    const ABackgroundTask task = Slideshow();
    // An unregistered task normally needs registering whatever the delta; Never is the exception,
    // since there is no next firing to register for.
    EXPECT_FALSE(task.IsUpdateRequired(Quorvel::BrightmereApp::Tasks::Schedulers::Never, false));
    EXPECT_FALSE(task.IsUpdateRequired(Quorvel::BrightmereApp::Tasks::Schedulers::Never, true));
}
