/*
 * Runs HealthEngine::CheckIssuesAsync with test checks in place of the real ones and compares
 * three outputs: the returned rule states, the events raised on the way and the telemetry that
 * reached the test server. The checks are static delegates on the engine, so each test installs
 * its own and TearDown removes them. PendingCheck and GateDelay put the moment of an answer or of
 * a time limit into the test's hands, which makes overlaps and timeouts repeatable without real
 * waiting. The fixture collects events under a mutex, since one test runs the engine on another
 * thread.
 */
#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThread>
#include <algorithm>
#include <coroutine>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Health/HealthEngine.h"
#include "platform/Clock.h"
#include "platform/WaitFor.h"
#include "tests/core/TelemetryTestSupport.h"

using namespace Quorvel::BrightmereApp;
using namespace Quorvel::BrightmereApp::Core;
using namespace Quorvel::BrightmereApp::Core::Health;
using Brightmere::Test::Json;

namespace {

// Resumes the awaiting coroutine on a thread of its own, as a check whose
// platform call answers on another thread does.
struct ResumeOnAnotherThread {
    // Forces a suspension each time, so the rest of the coroutine is sure to run on the new
    // thread.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        // The handle is copied into the thread's lambda. The coroutine may resume, and even end,
        // before this function returns, so nothing of the awaiter may be touched after the thread
        // has started.
        std::thread([handle] { handle.resume(); }).detach();
    }
    void await_resume() const noexcept {}
};

// An asynchronous check that answers when the test says so.
class PendingCheck {
public:
    // The promise is started here, so Answer works whether it comes before or after the engine
    // calls the check.
    explicit PendingCheck(bool answerOnAnotherThread = false) : otherThread_(answerOnAnotherThread) {
        promise_.start();
    }

    // The delegate holds a bare pointer to this object, which must therefore outlive the engine's
    // use of it. Tests keep it as a local, and TearDown clears the delegates before another check
    // can run.
    HealthStateCheckForceAsyncDelegate ForceDelegate() {
        return [this](bool force) { return Run(force); };
    }
    // For checks that take no flag; such a run is recorded as false.
    HealthStateCheckAsyncDelegate Delegate() {
        return [this] { return Run(false); };
    }

    // Can be used once per object, because the promise is finished afterwards. The result is added
    // before finishing, since finishing is what wakes the waiting run, which then reads it.
    void Answer(HealthState state, std::optional<HealthSubStates> subStates = std::nullopt) {
        promise_.addResult(HealthStateCheckResult{state, std::move(subStates)});
        promise_.finish();
    }
    // Each run records its flag before it waits, so this counts the checks started, not the ones
    // answered.
    int Calls() const { return int(flags_.size()); }
    std::vector<bool> Flags() const { return flags_; }

private:
    QCoro::Task<HealthStateCheckResult> Run(bool force) {
        // QCoro tasks start running when they are called, so this line has been executed by the
        // time the delegate returns. The tests that count calls right after starting a check rely
        // on that.
        flags_.push_back(force);
        // Kept as a local so that the future lives in the coroutine frame for as long as the wait
        // lasts.
        QFuture<HealthStateCheckResult> answer = promise_.future();
        auto result = co_await answer;
        // Switching threads after the answer makes the task complete on a foreign thread, so the
        // engine's own continuation is woken from there.
        if (otherThread_) co_await ResumeOnAnotherThread{};
        co_return result;
    }

    bool otherThread_;
    std::vector<bool> flags_;
    QPromise<HealthStateCheckResult> promise_;
};

// A delay that ends only when the test releases it: stands for a time limit
// that has run out, without waiting for it.
class GateDelay final : public Platform::IDelay {
public:
    // Gives each wait its own promise, shared between the list and the coroutine, so that Release
    // can end one wait and leave the others pending.
    QCoro::Task<> Wait(std::chrono::milliseconds duration) override {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        {
            // The lock covers both lists, so an index means the same wait in each. It ends before
            // the co_await: held across the suspension, it would block Release and might be
            // unlocked on a different thread.
            std::lock_guard lock(mutex_);
            waits_.push_back(duration);
            pending_.push_back(promise);
        }
        QFuture<void> released = promise->future();
        co_await released;
    }
    // Ends the i-th wait begun so far.
    void Release(std::size_t i) {
        // The promise is copied out under the lock and finished outside it, so code woken by the
        // finish cannot run into the held mutex. An index for which no wait has begun makes at()
        // throw.
        std::shared_ptr<QPromise<void>> promise;
        {
            std::lock_guard lock(mutex_);
            promise = pending_.at(i);
        }
        promise->finish();
    }
    // Returns a copy, so the caller can compare it while further waits begin.
    std::vector<std::chrono::milliseconds> Waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    std::mutex mutex_;
    std::vector<std::chrono::milliseconds> waits_;
    std::vector<std::shared_ptr<QPromise<void>>> pending_;
};

// One rule event as a plain value, so that a whole sequence can be compared with an expected list.
struct Announcement {
    HealthRule rule;
    HealthState state;
    HealthSubStates subStates;
    // Includes the sub-states, so an expected entry with {} also checks that none were passed on.
    bool operator==(const Announcement&) const = default;
};

// Lets a failed comparison print readable text, for example "NetworkConnection:Bad
// SourceItem_Bing=Good".
std::ostream& operator<<(std::ostream& out, const Announcement& a) {
    out << ToString(a.rule).toStdString() << ":" << ToString(a.state).toStdString();
    for (const auto& [name, state] : a.subStates)
        out << " " << name.toStdString() << "=" << ToString(state).toStdString();
    return out;
}

// Builds a check that answers at once and ignores its flag. The coroutine reads state and
// subStates from the closure, not from its own frame; that holds because it runs to its end within
// the call. A wait added before the co_return would need local copies first.
HealthStateCheckForceAsyncDelegate Answering(HealthState state, std::optional<HealthSubStates> subStates = {}) {
    return [state, subStates](bool) -> QCoro::Task<HealthStateCheckResult> {
        co_return HealthStateCheckResult{state, subStates};
    };
}

class HealthEngineTest : public Brightmere::Test::TelemetryTestBase {
protected:
    // The base fixture is set up first, then telemetry, and the subscriptions come last, so the
    // lists hold just what the test itself causes.
    void SetUp() override {
        TelemetryTestBase::SetUp();
        Telemetry::SetPrivacyMode(Enums::PrivacyMode::Full);
        Telemetry::Initialize(Enums::TelemetrySource::BackgroundTask, QStringLiteral("HealthEngineTest"));
        ruleSubscription =
            HealthEngine::RuleHealthStateChange().Subscribe([this](const RuleHealthStateChangeEventArgs& e) {
                // Handlers run on the thread that raises the event, which is not the test's own
                // thread in the test for the caller's thread.
                std::lock_guard lock(announcementsMutex);
                announcements.push_back({e.Rule(), e.State(), e.SubStates()});
                // Both handlers add to this list, so its length is the number of rule events plus
                // the number of app events.
                announcementThreads.push_back(QThread::currentThread());
            });
        appSubscription = HealthEngine::AppHealthChange().Subscribe([this](const AppHealthStateChangeEventArgs& e) {
            std::lock_guard lock(announcementsMutex);
            appFlags.push_back(e.HasIssues());
            announcementThreads.push_back(QThread::currentThread());
        });
    }
    // The delegates are static and may refer to locals of the finished test, so they are removed
    // before the next test can reach them. The same goes for a delay that a test has set. The base
    // fixture is torn down last, the reverse of SetUp.
    void TearDown() override {
        HealthEngine::ValidateBackgroundTasksAction = nullptr;
        HealthEngine::ValidateFileSystemAccessAction = nullptr;
        HealthEngine::ValidateBatterySaverAction = nullptr;
        HealthEngine::ValidateNetworkConnectionAction = nullptr;
        Platform::Delay::Set(nullptr);
        TelemetryTestBase::TearDown();
    }

    // The arguments put the file system before the battery saver, while the result map has them
    // the other way round; take care when adding a row of cases.
    void InstallAll(HealthState backgroundTasks, HealthState fileSystem, HealthState batterySaver,
                    HealthState network) {
        HealthEngine::ValidateBackgroundTasksAction = Answering(backgroundTasks);
        // Not built with Answering, because this delegate takes no flag. The battery saver check
        // below is a plain function that returns a result and not a task.
        HealthEngine::ValidateFileSystemAccessAction = [fileSystem]() -> QCoro::Task<HealthStateCheckResult> {
            co_return HealthStateCheckResult{fileSystem, std::nullopt};
        };
        HealthEngine::ValidateBatterySaverAction = [batterySaver] {
            return HealthStateCheckResult{batterySaver, std::nullopt};
        };
        HealthEngine::ValidateNetworkConnectionAction = Answering(network);
    }

    // Hands out a copy, so no lock is held during a comparison. The mutex is not recursive: do not
    // call this while holding it.
    std::vector<Announcement> Announcements() {
        std::lock_guard lock(announcementsMutex);
        return announcements;
    }

    // Usage events and failure reports that reached the ingestion server.
    std::vector<Json> Reports() {
        // Reports may still be queued at this point; flushing first makes them count.
        Telemetry::Flush();
        return Received();
    }
    // The checks run side by side, so their rule reports arrive in any order.
    std::vector<std::string> RuleResults() {
        std::vector<std::string> out;
        // The prefix "HealthCheck.Rule." is 17 characters long, so an event
        // "HealthCheck.Rule.BatterySaver" with the result Bad becomes "BatterySaver=Bad". Handled
        // errors and the final result event are skipped.
        for (const auto& log : Reports())
            if (log["type"] == "event" && log["name"].get<std::string>().starts_with("HealthCheck.Rule."))
                out.push_back(log["name"].get<std::string>().substr(17) + "=" +
                              log["properties"]["Result"].get<std::string>());
        // Sorting gives a fixed order to compare with; expected lists must therefore be
        // alphabetical.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reading does not use the reports up, so a test may call this and RuleResults one after the
    // other.
    std::vector<Json> Failures() {
        std::vector<Json> out;
        for (const auto& log : Reports())
            if (log["type"] == "handledError") out.push_back(log);
        return out;
    }

    std::mutex announcementsMutex;
    std::vector<Announcement> announcements;
    std::vector<bool> appFlags;
    std::vector<QThread*> announcementThreads;
    // The subscriptions are declared after the mutex and the lists, so they are destroyed first
    // and no handler can write to a list that is already gone.
    Platform::Event<const RuleHealthStateChangeEventArgs&>::Subscription ruleSubscription;
    Platform::Event<const AppHealthStateChangeEventArgs&>::Subscription appSubscription;
};

using R = HealthRule;
using S = HealthState;

// Both the order in which the rules are started and the order of keys in the returned map,
// whichever check answers first.
const std::vector<HealthRule> kCheckedRules{R::BackgroundTasks, R::BatterySaver, R::FileSystemAccess,
                                            R::NetworkConnection};

std::vector<HealthRule> Keys(const HealthRuleStates& states) { return states.keys(); }

} // namespace

// No delegate is installed, so each rule goes from InProgress straight to Unknown. Just the
// background task and file system rules are announced as Pending, and that happens before the
// first rule starts: two Pending plus four times two gives ten announcements.
TEST_F(HealthEngineTest, WithoutChecksEveryRuleIsUnknownAndAnnouncedInOrder) {
    auto states = Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false));

    EXPECT_EQ(Keys(states), kCheckedRules);
    for (const auto& [rule, state] : states) EXPECT_EQ(state, S::Unknown) << ToString(rule).toStdString();
    EXPECT_FALSE(HealthEngine::HasIssues());
    EXPECT_EQ(Announcements(), (std::vector<Announcement>{
                                   {R::BackgroundTasks, S::Pending, {}},
                                   {R::FileSystemAccess, S::Pending, {}},
                                   {R::BackgroundTasks, S::InProgress, {}},
                                   {R::BackgroundTasks, S::Unknown, {}},
                                   {R::BatterySaver, S::InProgress, {}},
                                   {R::BatterySaver, S::Unknown, {}},
                                   {R::FileSystemAccess, S::InProgress, {}},
                                   {R::FileSystemAccess, S::Unknown, {}},
                                   {R::NetworkConnection, S::InProgress, {}},
                                   {R::NetworkConnection, S::Unknown, {}},
                               }));
    // The app-wide flag is announced once per check, even when it is false and nothing has
    // changed.
    EXPECT_EQ(appFlags, std::vector<bool>{false});
    EXPECT_EQ(Events(), (std::vector<QString>{"HealthCheck.Rule.BackgroundTasks", "HealthCheck.Rule.BatterySaver",
                                              "HealthCheck.Rule.FileSystemAccess", "HealthCheck.Rule.NetworkConnection",
                                              "HealthCheck.Result"}));
    // A rule without a check is Unknown but is not a failure; compare the test with failing
    // checks, which expects a report.
    EXPECT_TRUE(Failures().empty());
}

// Warning, Unknown and NotApplicable leave the flag down; a single Bad raises it, whichever of the
// rules it comes from.
TEST_F(HealthEngineTest, OnlyABadRuleMeansIssues) {
    struct Case {
        S backgroundTasks, fileSystem, batterySaver, network;
        bool hasIssues;
    };
    const std::vector<Case> cases{
        {S::Good, S::Good, S::Good, S::Good, false},
        {S::Warning, S::Warning, S::Warning, S::Warning, false},
        {S::NotApplicable, S::Unknown, S::NotApplicable, S::Warning, false},
        {S::Good, S::Good, S::Bad, S::Good, true},
        {S::Good, S::Good, S::Good, S::Bad, true},
        {S::Bad, S::Bad, S::Bad, S::Bad, true},
        {S::Good, S::Good, S::Good, S::Good, false}, // a later check clears the flag again
    };
    for (const auto& c : cases) {
        InstallAll(c.backgroundTasks, c.fileSystem, c.batterySaver, c.network);
        // Reports and flags pile up over the passes, so both are emptied before each check. The
        // rule announcements are left alone because this test does not look at them.
        ClearAll();
        appFlags.clear();
        auto states = Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false));

        EXPECT_EQ(Keys(states), kCheckedRules);
        EXPECT_EQ(states.at(R::BackgroundTasks), c.backgroundTasks);
        EXPECT_EQ(states.at(R::FileSystemAccess), c.fileSystem);
        EXPECT_EQ(states.at(R::BatterySaver), c.batterySaver);
        EXPECT_EQ(states.at(R::NetworkConnection), c.network);
        EXPECT_EQ(HealthEngine::HasIssues(), c.hasIssues);
        EXPECT_EQ(appFlags, std::vector<bool>{c.hasIssues});

        auto reports = Reports();
        // One report for each of the four rules and one for the overall result. A larger number
        // would point to an unexpected failure report.
        ASSERT_EQ(reports.size(), 5u);
        // Reports from several threads carry no order among themselves.
        const Json* result = Find(reports, "HealthCheck.Result");
        // Stops the test here, because the next line dereferences the pointer.
        ASSERT_NE(result, nullptr);
        // Compares the whole object, so an extra property fails too. The flag is sent as the text
        // "True" or "False".
        EXPECT_EQ((*result)["properties"], Json({{"HasIssues", c.hasIssues ? "True" : "False"}}));
        EXPECT_EQ(RuleResults(),
                  (std::vector<std::string>{"BackgroundTasks=" + ToString(c.backgroundTasks).toStdString(),
                                            "BatterySaver=" + ToString(c.batterySaver).toStdString(),
                                            "FileSystemAccess=" + ToString(c.fileSystem).toStdString(),
                                            "NetworkConnection=" + ToString(c.network).toStdString()}));
    }
}

// All four checks return sub-states, but the announcements of the other three must come without
// them.
TEST_F(HealthEngineTest, OnlyTheNetworkCheckPassesItsSubStatesOn) {
    HealthSubStates network{{"SourceItem_Bing", S::Good}, {"SourceItem_WinSpotlight", S::Bad}};
    HealthSubStates other{{"Folder", S::Bad}};
    HealthEngine::ValidateBackgroundTasksAction = Answering(S::Good, other);
    HealthEngine::ValidateFileSystemAccessAction = [other]() -> QCoro::Task<HealthStateCheckResult> {
        co_return HealthStateCheckResult{S::Good, other};
    };
    HealthEngine::ValidateBatterySaverAction = [other] { return HealthStateCheckResult{S::Good, other}; };
    HealthEngine::ValidateNetworkConnectionAction = Answering(S::Bad, network);

    Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false));

    std::vector<Announcement> outcomes;
    // Pending and InProgress are filtered out, which leaves one outcome per rule. The checks
    // answer at once, so the outcomes follow the starting order.
    for (const auto& a : Announcements())
        if (a.state != S::Pending && a.state != S::InProgress) outcomes.push_back(a);
    EXPECT_EQ(outcomes, (std::vector<Announcement>{{R::BackgroundTasks, S::Good, {}},
                                                   {R::BatterySaver, S::Good, {}},
                                                   {R::FileSystemAccess, S::Good, {}},
                                                   {R::NetworkConnection, S::Bad, network}}));
}

// The first argument belongs to the background task check and the second to the network check. The
// two mixed cases would reveal swapped flags, which the equal ones cannot.
TEST_F(HealthEngineTest, EachFlagReachesOnlyItsCheck) {
    struct Case {
        bool force, forceNetwork;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        // These lists live for one pass while the delegates refer to them, so no check may run on
        // after its WaitFor. The next pass or TearDown replaces the delegates.
        std::vector<bool> backgroundFlags, networkFlags;
        HealthEngine::ValidateBackgroundTasksAction = [&](bool f) -> QCoro::Task<HealthStateCheckResult> {
            backgroundFlags.push_back(f);
            co_return HealthStateCheckResult{S::Good, std::nullopt};
        };
        HealthEngine::ValidateNetworkConnectionAction = [&](bool f) -> QCoro::Task<HealthStateCheckResult> {
            networkFlags.push_back(f);
            co_return HealthStateCheckResult{S::Good, std::nullopt};
        };
        Platform::WaitFor(HealthEngine::CheckIssuesAsync(c.force, c.forceNetwork));
        // Comparing with a list of one element also proves that the check was called exactly once.
        EXPECT_EQ(backgroundFlags, std::vector<bool>{c.force});
        EXPECT_EQ(networkFlags, std::vector<bool>{c.forceNetwork});
    }
}

TEST_F(HealthEngineTest, ChecksRunSideBySide) {
    PendingCheck background, fileSystem, network;
    HealthEngine::ValidateBackgroundTasksAction = background.ForceDelegate();
    HealthEngine::ValidateFileSystemAccessAction = fileSystem.Delegate();
    HealthEngine::ValidateNetworkConnectionAction = network.ForceDelegate();
    HealthEngine::ValidateBatterySaverAction = [] { return HealthStateCheckResult{S::Good, std::nullopt}; };

    // The call runs up to its first real wait before it returns, so the state can be examined
    // below without an event loop. Nothing is awaited until the checks have been answered.
    auto running = HealthEngine::CheckIssuesAsync(false, false);

    // All three waiting checks have started before any of them answered; the
    // synchronous one has finished before the next rule started.
    EXPECT_EQ(background.Calls(), 1);
    EXPECT_EQ(fileSystem.Calls(), 1);
    EXPECT_EQ(network.Calls(), 1);
    EXPECT_EQ(Announcements(), (std::vector<Announcement>{
                                   {R::BackgroundTasks, S::Pending, {}},
                                   {R::FileSystemAccess, S::Pending, {}},
                                   {R::BackgroundTasks, S::InProgress, {}},
                                   {R::BatterySaver, S::InProgress, {}},
                                   {R::BatterySaver, S::Good, {}},
                                   {R::FileSystemAccess, S::InProgress, {}},
                                   {R::NetworkConnection, S::InProgress, {}},
                               }));
    // A rule's event is sent when its check has answered, so just the synchronous check has one so
    // far.
    EXPECT_EQ(Events(), std::vector<QString>{"HealthCheck.Rule.BatterySaver"});

    // They answer in the reverse order; the map keeps the rules' order.
    network.Answer(S::Warning);
    fileSystem.Answer(S::Bad);
    background.Answer(S::Good);
    // WaitFor lets the answers reach the waiting coroutines. The task is moved in, because a task
    // has a single owner.
    auto states = Platform::WaitFor(std::move(running));

    EXPECT_EQ(Keys(states), kCheckedRules);
    EXPECT_EQ(states.at(R::BackgroundTasks), S::Good);
    EXPECT_EQ(states.at(R::FileSystemAccess), S::Bad);
    EXPECT_EQ(states.at(R::NetworkConnection), S::Warning);
    EXPECT_TRUE(HealthEngine::HasIssues());
    // The overall result has to wait for the slowest rule, so its event comes last.
    EXPECT_EQ(Events().back(), "HealthCheck.Result");
}

// A check can fail in four ways: in a synchronous call, before a task exists, in a task after a
// wait, and in a task before any wait. Each must end the same way: the rule is Unknown, one
// failure is reported and the other rules are untouched.
TEST_F(HealthEngineTest, AFailingCheckIsReportedAndCountsAsUnknown) {
    struct Case {
        const char* name;
        std::function<void()> install;
        HealthRule failing;
    };
    const std::vector<Case> cases{
        {"synchronous check throws",
         [] {
             HealthEngine::ValidateBatterySaverAction = []() -> HealthStateCheckResult {
                 throw Platform::InvalidOperationException("no power service");
             };
         },
         R::BatterySaver},
        {"delegate throws before giving a task",
         [] {
             // There is no co_await or co_return in this body, so it is an ordinary function: the
             // exception leaves the delegate call itself and there is no task to carry it.
             HealthEngine::ValidateBackgroundTasksAction = [](bool) -> QCoro::Task<HealthStateCheckResult> {
                 throw Platform::InvalidOperationException("no task host");
             };
         },
         R::BackgroundTasks},
        {"asynchronous check fails after waiting",
         [] {
             HealthEngine::ValidateFileSystemAccessAction = []() -> QCoro::Task<HealthStateCheckResult> {
                 // Waiting first means that the exception is thrown on another thread, after the
                 // delegate has already handed out its task.
                 co_await ResumeOnAnotherThread{};
                 throw Platform::UnauthorizedAccessException("folder gone");
             };
         },
         R::FileSystemAccess},
        {"network check fails at once",
         [] {
             HealthEngine::ValidateNetworkConnectionAction = [](bool) -> QCoro::Task<HealthStateCheckResult> {
                 throw Platform::IOException("no network service");
                 // Not reached, but it turns the lambda into a coroutine. Without it this case
                 // would be the same as the delegate that throws before giving a task.
                 co_return HealthStateCheckResult{S::Good, std::nullopt};
             };
         },
         R::NetworkConnection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Healthy checks go in first and the case then overwrites one of them, which also undoes
        // the previous case.
        InstallAll(S::Good, S::Good, S::Good, S::Good);
        c.install();
        ClearAll();
        {
            // ClearAll does not touch this list, which belongs to the fixture and would otherwise
            // still hold the announcements of the previous case.
            std::lock_guard lock(announcementsMutex);
            announcements.clear();
        }

        auto states = Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false));

        // The failure stays within its own rule; the other three keep their Good.
        for (const auto& [rule, state] : states) EXPECT_EQ(state, rule == c.failing ? S::Unknown : S::Good);
        // The failing rule stops at InProgress.
        std::vector<HealthState> failingAnnouncements;
        // Pending is left out because just two of the rules have it, and the expectation must fit
        // all of them.
        for (const auto& a : Announcements())
            if (a.rule == c.failing && a.state != S::Pending) failingAnnouncements.push_back(a.state);
        // Unlike a rule without a check, a failed one gets no Unknown announcement; listeners
        // learn of it through the returned map.
        EXPECT_EQ(failingAnnouncements, std::vector<HealthState>{S::InProgress});

        auto failures = Failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0]["properties"]["Code"], "HEG001");
        EXPECT_EQ(failures[0]["properties"]["Rule"], ToString(c.failing).toStdString());
        EXPECT_FALSE(failures[0]["properties"].contains("Scope"));
        auto results = RuleResults();
        // The failed rule still sends its usual rule event, with Unknown as the result, next to
        // the failure report.
        EXPECT_EQ(results.size(), 4u);
        EXPECT_NE(std::find(results.begin(), results.end(), ToString(c.failing).toStdString() + "=Unknown"),
                  results.end());
    }
}

// The outcome is announced inside the part that guards a rule, so a throwing listener is treated
// like a failing check. The battery saver's Bad is replaced by Unknown, and because that was the
// one Bad the flag stays down.
TEST_F(HealthEngineTest, AHandlerFailingOnARuleMakesThatRuleUnknown) {
    InstallAll(S::Good, S::Good, S::Bad, S::Good);
    auto failing = HealthEngine::RuleHealthStateChange().Subscribe([](const RuleHealthStateChangeEventArgs& e) {
        if (e.Rule() == R::BatterySaver && e.State() == S::Bad) throw Platform::InvalidOperationException("view gone");
    });

    auto states = Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false));

    EXPECT_EQ(states.at(R::BatterySaver), S::Unknown);
    EXPECT_EQ(states.at(R::NetworkConnection), S::Good);
    EXPECT_FALSE(HealthEngine::HasIssues());
    auto failures = Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["properties"]["Rule"], "BatterySaver");
}

// Pending and the app-wide flag are announced outside the guard around a rule, so an exception
// from a listener there ends the whole check and reaches the caller.
TEST_F(HealthEngineTest, AHandlerFailingOutsideTheRulesEndsTheCheck) {
    // One Bad is needed for the second part, which shows that the flag is raised although its
    // announcement fails.
    InstallAll(S::Bad, S::Good, S::Good, S::Good);
    {
        // The subscription ends with the block, so this handler no longer refuses Pending when the
        // second part runs.
        auto failing = HealthEngine::RuleHealthStateChange().Subscribe([](const RuleHealthStateChangeEventArgs& e) {
            if (e.State() == S::Pending) throw Platform::InvalidOperationException("pending refused");
        });
        EXPECT_THROW(Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false)),
                     Platform::InvalidOperationException);
        EXPECT_FALSE(HealthEngine::HasIssues());
        EXPECT_TRUE(Events().empty()); // no rule was started
    }
    {
        auto failing = HealthEngine::AppHealthChange().Subscribe(
            [](const AppHealthStateChangeEventArgs&) { throw Platform::InvalidOperationException("menu gone"); });
        EXPECT_THROW(Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, false)),
                     Platform::InvalidOperationException);
        EXPECT_TRUE(HealthEngine::HasIssues()); // set before the announcement
        auto events = Events();
        // The result event is sent after the app-wide announcement, so it is missing when that
        // throws.
        EXPECT_EQ(std::count(events.begin(), events.end(), "HealthCheck.Result"), 0);
        // The exception goes to the caller and is not reported as a failed rule too.
        EXPECT_TRUE(Failures().empty());
    }
}

// Replaces the delay service, so a time limit runs out when the test releases it and not after
// real time.
TEST_F(HealthEngineTest, ACheckThatDoesNotAnswerInTimeCountsAsUnknown) {
    auto gate = std::make_shared<GateDelay>();
    // Must be set before the check starts, because the waits for the limits begin inside that
    // call.
    Platform::Delay::Set(gate);
    PendingCheck background, network;
    InstallAll(S::Good, S::Good, S::Good, S::Good);
    HealthEngine::ValidateBackgroundTasksAction = background.ForceDelegate();
    HealthEngine::ValidateNetworkConnectionAction = network.ForceDelegate();

    auto running = HealthEngine::CheckIssuesAsync(false, false);
    // One time limit for each check that waits; the ones that answered at once need none.
    EXPECT_EQ(gate->Waits(),
              (std::vector<std::chrono::milliseconds>{HealthEngine::CheckTimeLimit, HealthEngine::CheckTimeLimit}));
    // Its own limit, wait 0, is not released before the result is read: a check that has answered
    // must not be held up by its limit. Waits are numbered in the order in which the rules start,
    // so the network check has number 1.
    background.Answer(S::Bad); // in time
    gate->Release(1);          // the network check's limit runs out
    auto states = Platform::WaitFor(std::move(running));

    EXPECT_EQ(states.at(R::BackgroundTasks), S::Bad);
    EXPECT_EQ(states.at(R::NetworkConnection), S::Unknown);
    // Comes from the background task rule alone, since a timeout counts as Unknown and not as Bad.
    EXPECT_TRUE(HealthEngine::HasIssues());
    auto failures = Failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0]["properties"]["Code"], "HEG001");
    EXPECT_EQ(failures[0]["properties"]["Rule"], "NetworkConnection");
    // A timeout is reported like a thrown exception, under the same code and with the rule's name.
    EXPECT_EQ(failures[0]["exception"]["type"], "TimeoutException");

    // A late answer changes nothing and announces nothing.
    auto before = Announcements();
    network.Answer(S::Good);
    // Gives the late answer a chance to wake its abandoned coroutine; without this the comparison
    // below could pass before anything had happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(Announcements(), before);
    std::vector<HealthState> networkStates;
    for (const auto& a : before)
        if (a.rule == R::NetworkConnection) networkStates.push_back(a.state);
    // Like a failing check, a timed-out one stops at InProgress.
    EXPECT_EQ(networkStates, std::vector<HealthState>{S::InProgress});
}

TEST_F(HealthEngineTest, AnnouncementsArriveOnTheCallersThread) {
    // The checks answer on threads of their own; everything the engine raises
    // must still come on the thread that asked.
    PendingCheck background(true), fileSystem(true), network(true);
    HealthEngine::ValidateBackgroundTasksAction = background.ForceDelegate();
    HealthEngine::ValidateFileSystemAccessAction = fileSystem.Delegate();
    HealthEngine::ValidateNetworkConnectionAction = network.ForceDelegate();

    QThread caller;
    caller.start();
    QObject context;
    // The lambda below is invoked through this object. Because it lives on the other thread, the
    // call is queued to that thread's event loop and the test's thread stays free to give the
    // answers.
    context.moveToThread(&caller);
    std::optional<HealthRuleStates> states;
    QMetaObject::invokeMethod(&context, [&] {
        states = Platform::WaitFor(HealthEngine::CheckIssuesAsync(false, true));
        // Ends the event loop, which lets the wait below succeed.
        caller.quit();
    });
    while (fileSystem.Calls() == 0 || network.Calls() == 0) QThread::yieldCurrentThread();
    // The loop above need not watch the background task check, because its rule starts before the
    // other two.
    background.Answer(S::Good);
    fileSystem.Answer(S::Good);
    network.Answer(S::Bad, HealthSubStates{{"SourceItem_Bing", S::Bad}});
    // Once the thread has ended, states can be read here without a lock.
    ASSERT_TRUE(caller.wait(30000));

    ASSERT_TRUE(states);
    EXPECT_EQ(states->at(R::NetworkConnection), S::Bad);
    // Two Pending and four times two: the battery saver has no check here but is still announced
    // as InProgress and Unknown.
    EXPECT_EQ(Announcements().size(), 10u);
    // Taken after the call to Announcements(), which locks the same mutex and would otherwise
    // deadlock.
    std::lock_guard lock(announcementsMutex);
    // The ten rule announcements and the one for the app-wide flag.
    ASSERT_EQ(announcementThreads.size(), 11u);
    for (QThread* t : announcementThreads) EXPECT_EQ(t, &caller);
}

TEST_F(HealthEngineTest, OverlappingChecksEachReportAndAnnounce) {
    PendingCheck first, second;
    InstallAll(S::Good, S::Good, S::Good, S::Good);
    int call = 0;
    // The first call of the network check gets the first answer object and the second call the
    // other. The temporary delegate may vanish after the call, since the running coroutine belongs
    // to the PendingCheck and not to it.
    HealthEngine::ValidateNetworkConnectionAction = [&](bool f) {
        return (call++ == 0 ? first : second).ForceDelegate()(f);
    };

    // Both checks are under way before either is answered, and the later one is answered first.
    // Each must still return its own network state, so results may not be kept in shared fields.
    auto a = HealthEngine::CheckIssuesAsync(false, false);
    auto b = HealthEngine::CheckIssuesAsync(false, false);
    second.Answer(S::Good);
    first.Answer(S::Bad);
    auto statesA = Platform::WaitFor(std::move(a));
    auto statesB = Platform::WaitFor(std::move(b));

    EXPECT_EQ(statesA.at(R::NetworkConnection), S::Bad);
    EXPECT_EQ(statesB.at(R::NetworkConnection), S::Good);
    // Each call announces its own flag; the one that ended last decides it.
    EXPECT_EQ(appFlags.size(), 2u);
    auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "HealthCheck.Result"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "HealthCheck.Rule.NetworkConnection"), 2);
    // Four rule events and one result for each of the two checks.
    EXPECT_EQ(events.size(), 10u);
}
