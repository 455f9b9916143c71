// The update and issue check: against the maker's server on a loopback port
// and the health checks of this machine, with the notifications as the
// notification server on the private bus receives them.
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

#include "core/Device/Device.h"
#include "core/Resources/LocalizedStrings.h"
#include "data/Settings.h"
#include "imaging/pictures/PictureLoader.h"
#include "platform/Clock.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Notifications/ToastNotifier.h"
#include "platform/WaitFor.h"
#include "tasks/EntryClasses.h"
#include "tasks/Internal/CheckUpdatesBackgroundTask.h"
#include "tasks/Startup.h"
#include "tests/core/MakerServerTestSupport.h"
#include "tests/platform/NotificationTestSupport.h"
#include "tests/support/AppDataHome.h"
#include "tests/support/NetworkManagerMock.h"
#include "tests/tasks/ReachabilityProvider.h"
#include "tests/tasks/TaskHostProcess.h"
#include "tests/tasks/TaskTestSupport.h"

using namespace Quorvel::BrightmereApp;
using Brightmere::Test::FixtureResponse;
using Brightmere::Test::NetworkManagerMock;
using Brightmere::Test::NotificationServerMock;
using Core::Resources::LocalizedStrings;
using Data::Pictures::PictureSourceOption;
using Data::Pictures::PictureType;
using Tasks::Internal::CheckUpdatesBackgroundTask;

namespace {

// Used both to route the answer and to count requests, so the two cannot drift apart.
constexpr const char* kCheckPath = "/api/v1.0/updates/check/w7kqzr";

// A recorded answer of the maker's server.
QByteArray RecordedAnswer(const char* name) {
    // TASKS_TEST_DATA must be a string literal, since it is joined to the slash at compile time. A
    // file that cannot be opened fails the test under its name, and the caller receives empty
    // bytes.
    QFile file(QStringLiteral(TASKS_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Keeps the order of the calls and any repeats, so comparing with an expected list also checks how
// many notifications were asked for.
QStringList Summaries(const NotificationServerMock& server) {
    QStringList out;
    for (const auto& call : server.NotifyCalls()) out << call.summary;
    return out;
}

// The put-off times in the cases are offsets from this moment, which the manual clock also shows,
// so the comparison at the exact boundary does not depend on the real time.
QDateTime Now() { return QDateTime(QDate(2026, 5, 4), QTime(8, 30), Qt::UTC); }

class UpdateCheckTest : public Brightmere::Test::MakerServerTestBase {
protected:
    void SetUp() override {
        MakerServerTestBase::SetUp();
        clock = std::make_shared<Platform::ManualClock>(Now());
        Platform::Clock::Set(clock);
        Platform::Notifications::ToastNotificationManager::SetToastNotifier(
            std::make_shared<Platform::Notifications::FreedesktopNotifier>());
        // Built here rather than as a plain member because it goes onto the bus of the base
        // fixture, which has to be set up first.
        notifications.emplace(bus, QStringLiteral("body actions"));
    }
    void TearDown() override {
        // The mock goes before the base's teardown, as it was built on the base's bus. The
        // notifier and the clock are process-wide and must not stay set for the next test.
        notifications.reset();
        Platform::Notifications::ToastNotificationManager::SetToastNotifier(nullptr);
        Platform::Clock::Set(nullptr);
        Platform::AppData::ApplicationData::CloseCurrent();
        MakerServerTestBase::TearDown();
    }
    std::shared_ptr<Platform::ManualClock> clock;
    std::optional<NotificationServerMock> notifications;
};

} // namespace

// Checks separately whether the server was asked and what was then shown: a silent release must be
// asked for and still show nothing, while a put-off must prevent the request itself.
TEST_F(UpdateCheckTest, ThePutOffAndTheAnswerDecideTheNotification) {
    const QString mandatory = LocalizedStrings::Get("AppUpdateManagement_MandatoryUpdateAvailableTitle");
    const QString optional = LocalizedStrings::Get("AppUpdateManagement_UpdateAvailableTitle");
    const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    // The put-off includes its last moment: with the clock at 08:30, a put-off to 08:30 sends no
    // request and one to 08:29 does. The put-off cases use the mandatory answer, so a request sent
    // by mistake would also show up as a notification.
    const struct {
        const char* name;
        QDateTime dismissedTo;
        const char* answer;
        bool asked;
        QStringList shown;
    } cases[] = {
        {"put off until tomorrow", Now().addDays(1), "updates_check_mandatory.json", false, {}},
        {"put off until this very moment", Now(), "updates_check_mandatory.json", false, {}},
        {"put off until a minute ago", Now().addSecs(-60), "updates_check_mandatory.json", true, {mandatory}},
        {"an optional release", longAgo, "updates_check_optional.json", true, {optional}},
        {"a silent release", longAgo, "updates_check_silent.json", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The server and the notification mock serve all the cases of the loop. Without clearing,
        // requests and notifications of earlier cases would be added to the counts.
        maker.ClearRoutes();
        maker.ClearRequests();
        notifications->ClearCalls();
        // Routed even where no request is expected, so a count of 0 comes from the put-off and not
        // from a server without an answer.
        maker.Route("POST", kCheckPath, FixtureResponse::Json(RecordedAnswer(c.answer)));
        Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(c.dismissedTo);

        // Calls the check directly, without a task instance or a run record, and blocks until it
        // has finished, so the counts below are final.
        Platform::WaitFor(CheckUpdatesBackgroundTask::CheckUpdatesAsync());
        // An exact count, so a repeated request fails the case as well as a missing one.
        EXPECT_EQ(maker.RequestsTo(kCheckPath).size(), c.asked ? 1u : 0u);
        EXPECT_EQ(Summaries(*notifications), c.shown);
    }
}

TEST_F(UpdateCheckTest, NoAnswerShowsNothing) {
    maker.Route("POST", kCheckPath, FixtureResponse::Status(500));
    Platform::WaitFor(CheckUpdatesBackgroundTask::CheckUpdatesAsync());
    // Shows that the check did ask: without this line, a check skipped for some other reason would
    // pass as well. It also holds the check to a single attempt after the 500.
    EXPECT_EQ(maker.RequestsTo(kCheckPath).size(), 1u);
    EXPECT_TRUE(notifications->NotifyCalls().empty());
}

// The whole run through the road: the update check, then the issue check
// (nothing in use, so no issue), recorded as done.
TEST_F(UpdateCheckTest, ARunAnnouncesTheReleaseAndRecordsItsSuccess) {
    maker.Route("POST", kCheckPath, FixtureResponse::Json(RecordedAnswer("updates_check_mandatory.json")));
    Brightmere::Test::Activation activation(QStringLiteral("CheckUpdatesBackgroundTask"));
    auto run = Tasks::CheckUpdatesBackgroundTask::Run(activation.instance);
    // Run can hand back nothing, and the pointer is dereferenced below, so the test has to stop
    // here in that case.
    ASSERT_TRUE(run);
    // The outcome, the record and the notifications are read only after the deferral has
    // completed; earlier they could still be those of an unfinished run.
    ASSERT_TRUE(activation.WaitCompleted());
    EXPECT_EQ(run->Outcome(), Tasks::Enums::TaskExecutionStatus::Succeeded);
    const auto record = Data::Settings::TasksSettingsContainer()->BackgroundTaskCheckUpdates();
    ASSERT_TRUE(record);
    // The record keeps the status by its name, as text, so renaming the enum's text form would
    // change what is stored.
    EXPECT_EQ(record->at(QStringLiteral("LastRunEndReason")).toString(), "Succeeded");
    EXPECT_EQ(maker.RequestsTo(kCheckPath).size(), 1u);
    // Exactly one title: the issue check that belongs to the same run must add no notification of
    // its own.
    EXPECT_EQ(Summaries(*notifications),
              QStringList{LocalizedStrings::Get("AppUpdateManagement_MandatoryUpdateAvailableTitle")});
}

// A notification the server refuses is the notifications' own failure: the
// run goes on and ends as done.
TEST_F(UpdateCheckTest, ARefusedNotificationStopsNothing) {
    maker.Route("POST", kCheckPath, FixtureResponse::Json(RecordedAnswer("updates_check_optional.json")));
    // The mock still records a call that it refuses, which is why one call is expected at the end.
    notifications->RefuseNotify();
    Brightmere::Test::Activation activation(QStringLiteral("CheckUpdatesBackgroundTask"));
    auto run = Tasks::CheckUpdatesBackgroundTask::Run(activation.instance);
    ASSERT_TRUE(run);
    ASSERT_TRUE(activation.WaitCompleted());
    EXPECT_EQ(run->Outcome(), Tasks::Enums::TaskExecutionStatus::Succeeded);
    EXPECT_EQ(maker.RequestsTo(kCheckPath).size(), 1u);
    EXPECT_EQ(notifications->NotifyCalls().size(), 1u); // asked for, and refused
}

namespace {

// Surrounds the issue check with a private bus, a mocked network and a notification mock, so that
// a case changes only the picture source, the metering and the presence of a task host.
class IssueCheckTest : public Brightmere::Test::AppDataHomeTest {
protected:
    void SetUp() override {
        AppDataHomeTest::SetUp();
        // The bus comes up before the start-up code and before both mocks, which are built on it.
        bus.emplace();
        Tasks::Startup::Initialize();
        Platform::Notifications::ToastNotificationManager::SetToastNotifier(
            std::make_shared<Platform::Notifications::FreedesktopNotifier>());
        notifications.emplace(*bus, QStringLiteral("body actions"));
        network.emplace(*bus);
        // Any picture type gets the same kind of provider, built with the same flag, so the cases
        // cannot differ through their picture source's own service.
        Imaging::Pictures::PictureLoader::SetProviderFactory(
            [](PictureType type, std::optional<Data::Enums::PersonalizationTarget>) {
                return std::make_shared<Brightmere::Test::ReachabilityProvider>(type, true);
            });
    }
    void TearDown() override {
        // The factory, the metered-connection action and the notifier are process-wide. Left set,
        // they would decide the results of later tests.
        Imaging::Pictures::PictureLoader::SetProviderFactory(nullptr);
        Core::Device::IsAllowToUseMeteredConnectionAction = nullptr;
        Platform::Notifications::ToastNotificationManager::SetToastNotifier(nullptr);
        // Both mocks sit on the bus, so they are released before it.
        network.reset();
        notifications.reset();
        bus.reset();
        AppDataHomeTest::TearDown();
    }
    // Declared ahead of the mocks because members are destroyed in reverse order: even without
    // TearDown, the bus would outlast them.
    std::optional<Brightmere::Test::PrivateBus> bus;
    std::optional<NotificationServerMock> notifications;
    std::optional<NetworkManagerMock> network;
};

} // namespace

// A bad rule gives the issues notification, whatever the network says; a
// limited network without a bad rule the limited-connection one.
TEST_F(IssueCheckTest, TheNotificationFollowsTheWorstFinding) {
    const QString issues = LocalizedStrings::Get("AppIssues_Title");
    const QString limited = LocalizedStrings::Get("AppLimitedConnection_Title");
    // The last case has both findings, a metered connection and no task host, and expects the
    // issues title alone: one notification for the worst finding, not one for each.
    const struct {
        const char* name;
        PictureSourceOption background;
        bool metered;
        bool taskHost; // without one, background work counts as refused: a bad rule
        QStringList shown;
    } cases[] = {
        {"all well", PictureSourceOption::Bing, false, true, {}},
        {"slideshow without background work", PictureSourceOption::Slideshow, false, false, {issues}},
        {"metered connection refused", PictureSourceOption::Bing, true, true, {limited}},
        {"refused and without background work", PictureSourceOption::Bing, true, false, {issues}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notifications->ClearCalls();
        network->Wired(c.metered ? NetworkManagerMock::MeteredYes : NetworkManagerMock::MeteredNo);
        // Refuses metered use in all the cases, so the network's metering alone makes the
        // difference: the first case has the same refusal on an unmetered network and expects
        // nothing.
        Core::Device::IsAllowToUseMeteredConnectionAction = [] { return false; };
        Data::Settings::BackgroundSettingsContainer()->SetSelectedOption(c.background);
        // Lives for one pass of the loop, so the second case, which wants no host, does not find
        // the one started for the first.
        std::optional<Brightmere::Test::TaskHostProcess> host;
        if (c.taskHost) {
            // The host only has to be present. Should it start a task after all, /bin/true exits
            // at once with success and does no work.
            host.emplace(QStringLiteral("/bin/true"));
            // Checked before the issue check runs, because a host that is not serving would count
            // as refused background work and turn the expected result into the issues
            // notification.
            ASSERT_TRUE(host->Serving());
        }
        Platform::WaitFor(CheckUpdatesBackgroundTask::CheckIssuesAsync());
        EXPECT_EQ(Summaries(*notifications), c.shown);
    }
}
