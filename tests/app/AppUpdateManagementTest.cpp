/*
 * Drives the update manager from check to installation against a fake store and compares states,
 * dialogs, progress, aborts and the dismissal date with what each case expects. The fixture gives
 * the manager an environment whose callbacks read the fixture's own members, so a test sets those
 * before it starts an operation. Operations are coroutines begun through Start, and the test polls
 * the returned Run with WaitUntil while dialogs open and are answered. The manager's events are
 * collected in seen, aborts and progress, in the order they arrive.
 */
#include <QThread>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

#include "app/dialogs/DialogPresenter.h"
#include "app/dialogs/MessageDialog.h"
#include "app/services/AppUpdateManagement.h"
#include "app/services/AppUpdateStateFeed.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core::Updates;
using Brightmere::Test::WaitUntil;
using Dialogs::ContentDialogButton;
using Dialogs::DialogPresenter;
using Services::AppUpdateManagement;
using Services::AppUpdateState;

// A store download that reports its statuses, then ends as told.
class FakeOperation final : public IStorePackageUpdateOperation {
public:
    FakeOperation(StorePackageUpdateResult result, bool fails) : result_(std::move(result)), fails_(fails) {}
    Platform::Event<const StorePackageUpdateStatus&>& Progress() override { return progress_; }
    QCoro::Task<StorePackageUpdateResult> ResultAsync() override {
        // The statuses go out before the failure, so a download that breaks off has still reported
        // its progress. The Broken case further down counts on this.
        for (const auto& status : result_.StorePackageUpdateStatuses) progress_.Raise(status);
        // Thrown inside a coroutine, so the caller meets the exception when it awaits the task,
        // not when it calls.
        if (fails_) throw std::runtime_error("download broke off");
        auto result = result_;
        co_return result;
    }

private:
    Platform::Event<const StorePackageUpdateStatus&> progress_;
    StorePackageUpdateResult result_;
    bool fails_;
};

// The store as a case needs it.
class FakeContext final : public IUpdatesContext {
public:
    // An empty list means the store has nothing to update. No list at all, std::nullopt, counts as
    // a failed check.
    std::optional<QList<StorePackageUpdate>> updates = QList<StorePackageUpdate>{};
    bool queryFails = false;
    // Handed to the operation when an installation starts, so it has to be set before that.
    StorePackageUpdateResult result{StorePackageUpdateState::Completed, {}};
    bool installFails = false;
    // Counts the installations started, those that fail included.
    int installs = 0;

    QCoro::Task<std::optional<QList<StorePackageUpdate>>> GetAppUpdatesAsync() override {
        if (queryFails) throw std::runtime_error("store unreachable");
        auto listed = updates; // the store keeps its list
        co_return listed;
    }
    // Gives an empty operation; the cases here install through the method below, which is the one
    // that counts.
    StorePackageUpdateOperation DownloadAppUpdatesAsync(const QList<StorePackageUpdate>&) override { return {}; }
    StorePackageUpdateOperation DownloadAndInstallAppUpdatesAsync(const QList<StorePackageUpdate>&) override {
        ++installs;
        return std::make_shared<FakeOperation>(result, installFails);
    }
};

// The outcome of one tracked task. done is set last, so once it is true the rest no longer
// changes. value stays empty when the task threw, and failure then holds the message.
template <typename T>
struct Run {
    std::optional<T> value;
    QString failure;
    bool done = false;
};

// Awaits the task and files its outcome in run. Both parameters are taken by value, because the
// coroutine goes on after Start has returned and references to Start's locals would dangle.
template <typename T>
QCoro::Task<> Track(QCoro::Task<T> task, std::shared_ptr<Run<T>> run) {
    // Nobody awaits the Track task itself, so an exception let through here would go unnoticed. As
    // text in failure it can be shown by a test's assertions.
    try {
        run->value = co_await std::move(task);
    } catch (const Platform::Exception& e) {
        run->failure = e.Message();
    } catch (const std::exception& e) {
        run->failure = QString::fromUtf8(e.what());
    }
    run->done = true;
}

// Sets a task going without waiting for it and returns the record to poll. Letting the local task
// object go does not cancel the coroutine, and the record is shared, so it lasts until both the
// coroutine and the test are done with it.
template <typename T>
std::shared_ptr<Run<T>> Start(QCoro::Task<T> task) {
    auto run = std::make_shared<Run<T>>();
    [[maybe_unused]] auto started = Track(std::move(task), run);
    return run;
}

// The manual clock stands at this moment and no test moves it, so a dismissal can be compared
// exactly with kNow plus a number of days.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);

class AppUpdateManagementTest : public Brightmere::Test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        clock_ = std::make_shared<Platform::ManualClock>(kNow);
        // The clock is set for the whole process, which is why TearDown sets it back to null.
        Platform::Clock::Set(clock_);
        DialogPresenter::Instance()->attachHost();
        // The events are reached through the class and not through an object, so subscribing works
        // before Manager() has created the manager.
        states_ = AppUpdateManagement::StateChange().Subscribe([this](AppUpdateState s) { seen.push_back(s); });
        aborts_ = AppUpdateManagement::Abort().Subscribe([this](bool mandatory) { aborts.push_back(mandatory); });
        progress_ = AppUpdateManagement::Progress().Subscribe(
            [this](const StorePackageUpdateStatus& s, bool mandatory) { progress.push_back({s.PackageFamilyName, mandatory}); });
    }
    void TearDown() override {
        // A test that fails midway can leave its dialog open. It is hidden, and the presenter
        // given time to let go of it, before the host is detached.
        if (auto* open = DialogPresenter::Instance()->current()) open->hide();
        WaitUntil([] { return DialogPresenter::Instance()->current() == nullptr; });
        DialogPresenter::Instance()->detachHost();
        // The handlers capture this fixture, so the subscriptions have to end before it does.
        states_.Reset();
        aborts_.Reset();
        progress_.Reset();
        Platform::Clock::Set(nullptr);
        WindowTest::TearDown();
    }

    // Creates the manager at first use and returns the same one afterwards, so pending updates
    // carry over between the operations of a test.
    AppUpdateManagement& Manager() {
        if (!manager_) {
            AppUpdateManagement::Environment environment;
            environment.HasStoreContract = [] { return true; };
            // The same context is handed out every time, so its install count covers the whole
            // test.
            environment.CreateContext = [this] { return context; };
            // Without a verdict set by the test this answers std::nullopt.
            environment.CheckMakerVerdictAsync = [this]() -> QCoro::Task<std::optional<CheckUpdateResultModel>> {
                auto answer = verdict;
                co_return answer;
            };
            environment.OpenUpdatePage = [this] { ++updatePages; };
            manager_.emplace(std::move(environment));
        }
        return *manager_;
    }

    // Null when no dialog is open and also when the open one is not a MessageDialog, since
    // qobject_cast gives null for both.
    static Dialogs::MessageDialog* Shown() {
        return qobject_cast<Dialogs::MessageDialog*>(DialogPresenter::Instance()->current());
    }
    static bool WaitForDialog() { return WaitUntil([] { return Shown() != nullptr; }, 3000); }

    // Read from the stored settings and not from the manager, so it shows what was really saved.
    QDateTime Dismissal() { return Data::Settings::GeneralSettingsContainer()->DismissUpdateCheckTo(); }

    std::shared_ptr<FakeContext> context = std::make_shared<FakeContext>();
    std::optional<CheckUpdateResultModel> verdict;
    int updatePages = 0;
    std::vector<AppUpdateState> seen;
    std::vector<bool> aborts;
    // One entry for each progress report: the package family name and whether the update run was
    // mandatory.
    std::vector<std::pair<QString, bool>> progress;

private:
    std::shared_ptr<Platform::ManualClock> clock_;
    std::optional<AppUpdateManagement> manager_;
    Platform::Event<AppUpdateState>::Subscription states_;
    Platform::Event<bool>::Subscription aborts_;
    Platform::Event<const StorePackageUpdateStatus&, bool>::Subscription progress_;
};

// Optional updates, as the false flag says. One or two of them decides between the singular and
// plural event names expected below.
const QList<StorePackageUpdate> kOne{{QStringLiteral("brightmere.app"), false}};
const QList<StorePackageUpdate> kTwo{{QStringLiteral("brightmere.app"), false}, {QStringLiteral("brightmere.extra"), false}};

} // namespace

// Uses a default-constructed manager in place of the fixture's. The operations must still
// complete, with 0, and must not throw or hang.
TEST_F(AppUpdateManagementTest, WithoutTheStoreEveryOperationAnswersNothingAndLeavesTheState) {
    AppUpdateManagement manager; // the system's: no store contract on this platform
    EXPECT_FALSE(manager.Initialize());
    auto check = Start(manager.CheckUpdatesAvailabilityAsync(true, false));
    auto apply = Start(manager.ApplyPendingUpdatesAsync(true));
    ASSERT_TRUE(WaitUntil([&] { return check->done && apply->done; }));
    EXPECT_EQ(*check->value, 0);
    EXPECT_EQ(*apply->value, 0);
    EXPECT_EQ(manager.State(), AppUpdateState::UpToDate);
    EXPECT_TRUE(seen.empty());
    // The menu's update entry follows the feed, which never left UpToDate.
    EXPECT_EQ(Services::AppUpdateStateFeed::State(), AppUpdateState::UpToDate);
}

// The user's answer to an optional offer: the dismissal it sets, the state and the count.
struct ConsentCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::optional<ContentDialogButton> press; // none: no dialog expected
    // Sets the last flag of the maker's verdict, which lets a single optional update be put off
    // without a dialog.
    bool silentVerdict;
    QList<StorePackageUpdate> updates;
    int dismissalDays; // 0: untouched
    AppUpdateState state;
    // What the check returns: the updates still pending, hence 0 after a successful installation.
    int result;
    // Expected number of installations, and equally of times the update page is opened.
    int installs;
    // The event the pressed button must log; empty when none is looked for.
    const char* action;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the struct's bytes.
void PrintTo(const ConsentCase& c, std::ostream* out) { *out << c.name; }

class ConsentTest : public AppUpdateManagementTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheAnswerSetsTheDismissalAndTheState) {
    const ConsentCase& c = GetParam();
    context->updates = c.updates;
    if (c.silentVerdict) verdict = CheckUpdateResultModel{{}, {}, false, false, true};
    auto run = Start(Manager().CheckUpdatesAvailabilityAsync(false, false));
    if (c.press) {
        ASSERT_TRUE(WaitForDialog()) << run->failure.toStdString();
        // The check is still waiting for the answer, so the state must not have moved on while the
        // dialog is open.
        EXPECT_EQ(Manager().State(), AppUpdateState::Checking);
        Shown()->press(static_cast<int>(*c.press));
    }
    ASSERT_TRUE(WaitUntil([&] { return run->done; }));
    EXPECT_EQ(*run->value, c.result);
    EXPECT_EQ(Manager().State(), c.state);
    EXPECT_EQ(seen.back(), c.state);
    EXPECT_EQ(seen.front(), AppUpdateState::Checking);
    EXPECT_EQ(context->installs, c.installs);
    EXPECT_EQ(updatePages, c.installs);
    if (c.dismissalDays) {
        EXPECT_EQ(Dismissal(), kNow.addDays(c.dismissalDays));
    } else {
        // Allows an unset date as well as one that has passed, since neither would hold back a
        // check.
        EXPECT_FALSE(Dismissal().isValid() && Dismissal() > kNow);
    }
    if (*c.action) {
        EXPECT_TRUE(Events().contains(QString::fromLatin1(c.action))) << Events().join(' ').toStdString();
    }
    // The flag and the returned count have to agree on whether anything is left to install.
    EXPECT_EQ(Manager().HasPendingUpdates(), c.result > 0);
}

// Yes installs and leaves nothing pending. No puts the next check off by one day and Later by
// seven, and both keep the updates pending. A silent verdict also waits one day, but ends UpToDate
// with a count of 0, as if nothing had been found.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentTest,
    ::testing::Values(
        ConsentCase{"Yes", ContentDialogButton::Primary, false, kOne, 0, AppUpdateState::Updated, 0, 1,
                    "AppUpdateManagement_OptionalUpdate_Yes"},
        ConsentCase{"No", ContentDialogButton::Secondary, false, kTwo, 1, AppUpdateState::PendingUpdates, 2, 0,
                    "AppUpdateManagement_OptionalUpdates_No"},
        ConsentCase{"Later", ContentDialogButton::Close, false, kOne, 7, AppUpdateState::PendingUpdates, 1, 0,
                    "AppUpdateManagement_OptionalUpdate_Later"},
        ConsentCase{"SilentLater", std::nullopt, true, kOne, 1, AppUpdateState::UpToDate, 0, 0, ""},
        // Silence holds for one update only.
        ConsentCase{"SilentButTwo", ContentDialogButton::Close, true, kTwo, 7, AppUpdateState::PendingUpdates, 2, 0,
                    "AppUpdateManagement_OptionalUpdates_Later"},
        ConsentCase{"NoUpdates", std::nullopt, false, {}, 0, AppUpdateState::UpToDate, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With the dismissal two days ahead, an unforced check must end before it even enters Checking,
// which the empty seen shows. A forced one ignores the date and runs through its states.
TEST_F(AppUpdateManagementTest, TheDismissalHoldsBackOnlyUnforcedChecks) {
    Data::Settings::GeneralSettingsContainer()->SetDismissUpdateCheckTo(kNow.addDays(2));
    context->updates = QList<StorePackageUpdate>{};
    auto unforced = Start(Manager().CheckUpdatesAvailabilityAsync(false, false));
    ASSERT_TRUE(WaitUntil([&] { return unforced->done; }));
    EXPECT_EQ(*unforced->value, 0);
    EXPECT_TRUE(seen.empty());

    auto forced = Start(Manager().CheckUpdatesAvailabilityAsync(true, false));
    ASSERT_TRUE(WaitUntil([&] { return forced->done; }));
    EXPECT_EQ(seen, (std::vector<AppUpdateState>{AppUpdateState::Checking, AppUpdateState::UpToDate}));
}

TEST_F(AppUpdateManagementTest, ASecondRequestWhileOneRunsIsRefusedWithoutAnEvent) {
    context->updates = kOne;
    // The open dialog holds this check halfway, which keeps the manager busy without a second
    // thread.
    auto first = Start(Manager().CheckUpdatesAvailabilityAsync(true, false));
    ASSERT_TRUE(WaitForDialog());
    // A copy to compare with later: a refused request must not add a state change.
    const auto before = seen;
    auto second = Start(Manager().CheckUpdatesAvailabilityAsync(true, false));
    auto apply = Start(Manager().ApplyPendingUpdatesAsync(false));
    ASSERT_TRUE(WaitUntil([&] { return second->done && apply->done; }));
    EXPECT_EQ(*second->value, 0);
    EXPECT_EQ(*apply->value, 0); // no earlier run left pending updates
    EXPECT_EQ(seen, before);
    EXPECT_EQ(Manager().State(), AppUpdateState::Checking);

    Shown()->press(static_cast<int>(ContentDialogButton::Close)); // Later: one pending update
    ASSERT_TRUE(WaitUntil([&] { return first->done; }));
    ASSERT_TRUE(Manager().HasPendingUpdates());

    // With pending updates left, a refused apply says so.
    auto again = Start(Manager().CheckUpdatesAvailabilityAsync(true, false));
    ASSERT_TRUE(WaitForDialog()) << again->failure.toStdString();
    auto refused = Start(Manager().ApplyPendingUpdatesAsync(false));
    ASSERT_TRUE(WaitUntil([&] { return refused->done; }));
    // The refused apply installs nothing but returns the count left by the first check, which is
    // 1.
    EXPECT_EQ(*refused->value, 1);
    Shown()->press(static_cast<int>(ContentDialogButton::Close));
    ASSERT_TRUE(WaitUntil([&] { return again->done; }));
}

// A failed check is reported and ends with nothing to install, the state the
// update page leaves on.
TEST_F(AppUpdateManagementTest, AFailedCheckIsReportedAndEndsUpToDate) {
    // Fails in two ways, first by an exception from the query and then by a missing list. The
    // manager has to treat both alike.
    for (bool throws : {true, false}) {
        // Both rounds share one fixture, so the states of the first must not count in the second.
        seen.clear();
        context->queryFails = throws;
        context->updates = std::nullopt; // the store gave no list
        auto run = Start(Manager().CheckUpdatesAvailabilityAsync(true, false));
        ASSERT_TRUE(WaitUntil([&] { return run->done; }));
        EXPECT_EQ(*run->value, 0);
        EXPECT_EQ(seen, (std::vector<AppUpdateState>{AppUpdateState::Checking, AppUpdateState::UpToDate})) << throws;
    }
    // Checked after the loop: one report from each round makes 2.
    EXPECT_EQ(Reports().count(QStringLiteral("Exception_UPD008")), 2);
}

// Installing without asking: the store's outcome, the state and the failure count.
struct InstallCase {
    const char* name;
    StorePackageUpdateResult result;
    // The operation throws after its progress reports instead of returning the result.
    bool fails;
    AppUpdateState state;
    // The number of failed updates, which is what ApplyPendingUpdatesAsync returns here.
    int failures;
    // The report that must appear; empty means that no report at all may be made.
    const char* report;
};

void PrintTo(const InstallCase& c, std::ostream* out) { *out << c.name; }

class InstallTest : public AppUpdateManagementTest, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallTest, TheOutcomeGivesTheStateAndTheCount) {
    const InstallCase& c = GetParam();
    context->updates = kTwo;
    context->result = c.result;
    context->installFails = c.fails;
    // No check has run on this manager before, so the two updates reach it through the context's
    // list.
    auto run = Start(Manager().ApplyPendingUpdatesAsync(true));
    ASSERT_TRUE(WaitUntil([&] { return run->done; }));
    EXPECT_EQ(*run->value, c.failures);
    EXPECT_EQ(seen.front(), AppUpdateState::Updating);
    EXPECT_EQ(Manager().State(), c.state);
    // Each status is passed on exactly once, even when the download breaks off afterwards.
    EXPECT_EQ(progress.size(), c.result.StorePackageUpdateStatuses.size());
    if (*c.report) {
        EXPECT_TRUE(Reports().contains(QString::fromLatin1(c.report)));
    } else {
        EXPECT_TRUE(Reports().isEmpty()) << Reports().join(' ').toStdString();
    }
    // Neither update is mandatory, so not even a failed installation may raise Abort.
    EXPECT_TRUE(aborts.empty());
}

const StorePackageUpdateStatus kAppDone{QStringLiteral("brightmere.app"), 10, 10, 1, 1, StorePackageUpdateState::Completed};
const StorePackageUpdateStatus kExtraFailed{QStringLiteral("brightmere.extra"), 10, 3, 0.3, 0.6,
                                            StorePackageUpdateState::OtherError};

// The count comes from the returned statuses: OneFailed has one error among two and gives 1, while
// NoStatuses has none to count and ends Updated although its overall state is Canceled. Broken
// throws and returns no statuses, so both updates count as failed and the result is 2, even though
// the one status reported on the way said Completed.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, InstallTest,
    ::testing::Values(
        InstallCase{"Completed", {StorePackageUpdateState::Completed, {kAppDone}}, false, AppUpdateState::Updated, 0, ""},
        InstallCase{"OneFailed", {StorePackageUpdateState::OtherError, {kAppDone, kExtraFailed}}, false,
                    AppUpdateState::Error, 1, ""},
        InstallCase{"NoStatuses", {StorePackageUpdateState::Canceled, {}}, false, AppUpdateState::Updated, 0, ""},
        InstallCase{"Broken", {StorePackageUpdateState::Completed, {kAppDone}}, true, AppUpdateState::Error, 2,
                    "Exception_UPD009"}),
    [](const auto& info) { return std::string(info.param.name); });

// A mandatory update leaves no way to decline: the dialog has its single button in the secondary
// slot, and closing it installs as well.
TEST_F(AppUpdateManagementTest, AMandatoryUpdateHasOneButtonAndItsFailureAborts) {
    context->updates = QList<StorePackageUpdate>{{QStringLiteral("brightmere.app"), true}};
    context->result = {StorePackageUpdateState::OtherError,
                       {{QStringLiteral("brightmere.app"), 10, 1, 0.1, 0.1, StorePackageUpdateState::OtherError}}};
    verdict = CheckUpdateResultModel{{}, {}, false, true, false};
    auto run = Start(Manager().CheckUpdatesAvailabilityAsync(false, false));
    ASSERT_TRUE(WaitForDialog());
    EXPECT_TRUE(Shown()->primaryButtonText().isEmpty());
    EXPECT_EQ(Shown()->secondaryButtonText(), QStringLiteral("OK"));
    EXPECT_TRUE(Shown()->closeButtonText().isEmpty());
    Shown()->press(static_cast<int>(ContentDialogButton::Close)); // even Esc means yes here
    ASSERT_TRUE(WaitUntil([&] { return run->done; }));
    EXPECT_EQ(*run->value, 1);
    EXPECT_EQ(updatePages, 1);
    // Raised once, with true for a mandatory run. The optional failures in InstallTest raise
    // nothing.
    EXPECT_EQ(aborts, std::vector<bool>{true});
    EXPECT_EQ(progress, (std::vector<std::pair<QString, bool>>{{QStringLiteral("brightmere.app"), true}}));
    EXPECT_EQ(Manager().State(), AppUpdateState::Error);
    EXPECT_TRUE(Events().contains(QStringLiteral("AppUpdateManagement_MandatoryUpdate_Failed")));
    // The button is still logged under its own name, Later, although the installation went ahead.
    EXPECT_TRUE(Events().contains(QStringLiteral("AppUpdateManagement_MandatoryUpdate_Later")));
}

// A handler starts a second thread that tries to change the state as well. As the lock is held
// while handlers run, that thread cannot finish before the handler returns.
TEST_F(AppUpdateManagementTest, StateChangeRunsInsideTheLock) {
    // Creates the manager on this thread; the creation at first use in Manager() is not
    // synchronized, and the other thread calls it too.
    Manager().Initialize();
    // Kept outside the handler on purpose: a future from std::async waits in its destructor, so a
    // local one would block the handler on a thread that is itself waiting for the lock.
    std::future<bool> other;
    // Starts as true, so the final check passes only if the handler ran and its wait timed out.
    bool otherDoneInside = true;
    auto inside = AppUpdateManagement::StateChange().Subscribe([&](AppUpdateState s) {
        // The second thread's change raises this handler again, with UpToDate. Returning here
        // keeps it from starting yet another thread.
        if (s != AppUpdateState::PendingUpdates) return;
        other = std::async(std::launch::async, [&] { return Manager().UpdateState(AppUpdateState::UpToDate); });
        // Another thread's change waits until this handler is done.
        otherDoneInside = other.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready;
    });
    EXPECT_TRUE(Manager().UpdateState(AppUpdateState::PendingUpdates));
    // Calling get on a future without a shared state is undefined, so this is asserted first. The
    // get then waits for the second change, after which seen is complete and can be read.
    ASSERT_TRUE(other.valid());
    EXPECT_TRUE(other.get());
    EXPECT_FALSE(otherDoneInside);
    EXPECT_EQ(seen, (std::vector<AppUpdateState>{AppUpdateState::PendingUpdates, AppUpdateState::UpToDate}));
}
