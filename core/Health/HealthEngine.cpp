/*
 * Runs the four health checks side by side and turns each outcome, including a failure or a missed
 * time limit, into one HealthState. CheckIssuesAsync starts every rule through
 * TryValidateRuleAsync, which calls the matching Validate method; that one announces InProgress,
 * runs the installed delegate and announces the result. The asynchronous checks pass through
 * WithinTimeLimit, where the check races a delay. Once all states are in, the shared flag is
 * stored, the application event is raised and the result goes to telemetry.
 */
#include "core/Health/HealthEngine.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

#include "core/Extensions.h"
#include "core/Telemetry.h"
#include "core/Threading/FireAndForget.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

namespace Quorvel::BrightmereApp::Core::Health {

using Enums::ExceptionCode;

HealthStateCheckForceAsyncDelegate HealthEngine::ValidateBackgroundTasksAction;
HealthStateCheckAsyncDelegate HealthEngine::ValidateFileSystemAccessAction;
HealthStateCheckDelegate HealthEngine::ValidateBatterySaverAction;
HealthStateCheckForceAsyncDelegate HealthEngine::ValidateNetworkConnectionAction;

namespace {
// Written by CheckIssuesAsync and read by HasIssues, possibly on different threads, hence atomic.
// It is false until a first check completes.
std::atomic<bool> g_hasIssues{false};

void Announce(HealthRule rule, HealthState state, std::optional<HealthSubStates> subStates = std::nullopt) {
    auto& event = HealthEngine::RuleHealthStateChange();
    // Without subscribers the event arguments are not built at all.
    if (event.SubscriberCount() == 0) return;
    event.Raise(RuleHealthStateChangeEventArgs(rule, state, std::move(subStates)));
}

// A check's answer, its failure, or neither when the time limit came first.
struct Outcome {
    std::optional<HealthStateCheckResult> result;
    std::exception_ptr failure;
};

// The first of the check and its time limit settles the race; the other one
// finds it settled and is dropped.
class CheckRace {
public:
    CheckRace() { promise_.start(); }
    QFuture<Outcome> Future() { return promise_.future(); }
    // Check and time limit may end on different threads, so the flag is tested and set under the
    // lock; a second result could otherwise reach a finished promise.
    void Settle(Outcome outcome) {
        std::lock_guard lock(mutex_);
        if (settled_) return;
        settled_ = true;
        // The result has to go in before finish(), which wakes the waiting coroutine; a result
        // added afterwards would be lost.
        promise_.addResult(std::move(outcome));
        promise_.finish();
    }

private:
    std::mutex mutex_;
    bool settled_ = false;
    QPromise<Outcome> promise_;
};

// Both parameters are taken by value, so the coroutine's own frame keeps the check and the race
// alive even after the caller has given up waiting.
QCoro::Task<> RunCheck(QCoro::Task<HealthStateCheckResult> check, std::shared_ptr<CheckRace> race) {
    Outcome outcome;
    try {
        outcome.result = co_await std::move(check);
    } catch (...) {
        // The caller awaits the race and not this task, so the exception has to travel inside the
        // outcome.
        outcome.failure = std::current_exception();
    }
    race->Settle(std::move(outcome));
}

QCoro::Task<> RunTimeLimit(std::shared_ptr<CheckRace> race) {
    co_await Platform::Delay::Wait(HealthEngine::CheckTimeLimit);
    // An outcome with neither result nor failure is the sign for a missed time limit.
    race->Settle(Outcome{});
}

// Awaits a started check for at most the time limit. A check that has already
// finished is taken as it is; otherwise the wait resumes through the caller's
// event loop, so what follows runs on the caller's thread whichever thread the
// check ended on. A check that never answers is left behind.
QCoro::Task<HealthStateCheckResult> WithinTimeLimit(HealthRule rule, QCoro::Task<HealthStateCheckResult> check) {
    // No race and no timer are needed here; if the finished check failed, this co_await throws its
    // exception directly.
    if (check.isReady()) co_return co_await std::move(check);

    auto race = std::make_shared<CheckRace>();
    QFuture<Outcome> settled = race->Future();
    Threading::FireAndForget(RunCheck(std::move(check), race), ExceptionCode::HEG001);
    Threading::FireAndForget(RunTimeLimit(race), ExceptionCode::HEG001);
    Outcome outcome = co_await settled;
    // The failure is tested first, because a failed check has no result either and would otherwise
    // be reported as a timeout.
    if (outcome.failure) std::rethrow_exception(outcome.failure);
    if (!outcome.result)
        throw Platform::TimeoutException(QStringLiteral("The check of rule '%1' gave no answer within %2 ms.")
                                             .arg(ToString(rule))
                                             .arg(HealthEngine::CheckTimeLimit.count()));
    co_return std::move(*outcome.result);
}
} // namespace

bool HealthEngine::HasIssues() { return g_hasIssues.load(); }

Platform::Event<const RuleHealthStateChangeEventArgs&>& HealthEngine::RuleHealthStateChange() {
    static Platform::Event<const RuleHealthStateChangeEventArgs&> event;
    return event;
}

Platform::Event<const AppHealthStateChangeEventArgs&>& HealthEngine::AppHealthChange() {
    static Platform::Event<const AppHealthStateChangeEventArgs&> event;
    return event;
}

QCoro::Task<HealthRuleStates> HealthEngine::CheckIssuesAsync(bool force, bool forceNetworkAvailability) {
    // A failing handler here ends the check: nothing has started yet.
    Announce(HealthRule::BackgroundTasks, HealthState::Pending);
    Announce(HealthRule::FileSystemAccess, HealthState::Pending);

    // Each start runs until its check first waits; the waiting ones then run
    // side by side.
    Platform::OrderedMap<HealthRule, QCoro::Task<HealthState>> running;
    // The order of this list is the order of the returned states, since the map keeps insertion
    // order and is walked the same way below.
    for (HealthRule rule : {HealthRule::BackgroundTasks, HealthRule::BatterySaver, HealthRule::FileSystemAccess,
                            HealthRule::NetworkConnection})
        running.insert(rule, TryValidateRuleAsync(rule, force, forceNetworkAvailability));

    HealthRuleStates states;
    bool hasIssues = false;
    for (auto& [rule, task] : running) {
        // The tasks are awaited one after another, but their time limits overlap: three checks
        // that never answer hold this loop for about 120 seconds, not 360.
        HealthState state = co_await task;
        // Good, Unknown, Warning and Good give false; a single Bad among the four gives true and
        // later states cannot undo it.
        hasIssues = hasIssues || state == HealthState::Bad;
        states.insert(rule, state);
    }

    // Stored before the event is raised, so a handler that asks HasIssues() already sees the new
    // value.
    g_hasIssues = hasIssues;
    if (AppHealthChange().SubscriberCount() > 0) {
        AppHealthStateChangeEventArgs args;
        args.SetHasIssues(hasIssues);
        AppHealthChange().Raise(args);
    }
    StringProperties properties{{QStringLiteral("HasIssues"), Extensions::BooleanText(hasIssues)}};
    Telemetry::TrackEvent(QStringLiteral("HealthCheck.Result"), &properties);
    co_return states;
}

// Exceptions from a rule end here as Unknown plus a telemetry report, so one failing rule does not
// keep CheckIssuesAsync from collecting the other states.
QCoro::Task<HealthState> HealthEngine::TryValidateRuleAsync(HealthRule rule, bool force,
                                                            bool forceNetworkAvailability) {
    HealthState result = HealthState::Unknown;
    std::exception_ptr failure;
    try {
        switch (rule) {
        case HealthRule::BackgroundTasks: result = co_await ValidateBackgroundTasksAsync(force); break;
        case HealthRule::FileSystemAccess: result = co_await ValidateFileSystemAccessAsync(); break;
        case HealthRule::BatterySaver: result = ValidateBatterySaver(); break;
        case HealthRule::NetworkConnection:
            result = co_await ValidateNetworkConnectionAsync(forceNetworkAvailability);
            break;
        // None or an unlisted value throws into the handler just below and therefore also comes
        // out as Unknown.
        default:
            throw Platform::ArgumentOutOfRangeException(QStringLiteral("rule"),
                                                        QStringLiteral("Rule '%1' is not valid!").arg(ToString(rule)));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        result = HealthState::Unknown;
        StringProperties properties{{QStringLiteral("Rule"), ToString(rule)}};
        Telemetry::TrackException(failure, ExceptionCode::HEG001, {}, &properties);
    }
    // Sent after a failure too, so a failed rule produces both an exception report and a result
    // event.
    StringProperties properties{{QStringLiteral("Result"), ToString(result)}};
    Telemetry::TrackEvent(QStringLiteral("HealthCheck.Rule.") + ToString(rule), &properties);
    co_return result;
}

QCoro::Task<HealthState> HealthEngine::ValidateBackgroundTasksAsync(bool force) {
    Announce(HealthRule::BackgroundTasks, HealthState::InProgress);
    HealthState state = HealthState::Unknown;
    // The delegate is copied into a local, so the test and the call use the same function even if
    // the static member is reassigned in between.
    if (auto check = ValidateBackgroundTasksAction) {
        // The time limit starts counting only after this call has returned its task; work the
        // check does before its first wait is not covered by it.
        QCoro::Task<HealthStateCheckResult> running = check(force);
        HealthStateCheckResult outcome = co_await WithinTimeLimit(HealthRule::BackgroundTasks, std::move(running));
        state = outcome.first;
    }
    Announce(HealthRule::BackgroundTasks, state);
    co_return state;
}

QCoro::Task<HealthState> HealthEngine::ValidateFileSystemAccessAsync() {
    Announce(HealthRule::FileSystemAccess, HealthState::InProgress);
    HealthState state = HealthState::Unknown;
    if (auto check = ValidateFileSystemAccessAction) {
        QCoro::Task<HealthStateCheckResult> running = check();
        HealthStateCheckResult outcome = co_await WithinTimeLimit(HealthRule::FileSystemAccess, std::move(running));
        state = outcome.first;
    }
    Announce(HealthRule::FileSystemAccess, state);
    co_return state;
}

QCoro::Task<HealthState> HealthEngine::ValidateNetworkConnectionAsync(bool forceNetworkAvailability) {
    Announce(HealthRule::NetworkConnection, HealthState::InProgress);
    // With no check installed this pair is announced as it stands: Unknown, without sub-checks.
    HealthStateCheckResult outcome{HealthState::Unknown, std::nullopt};
    if (auto check = ValidateNetworkConnectionAction) {
        QCoro::Task<HealthStateCheckResult> running = check(forceNetworkAvailability);
        outcome = co_await WithinTimeLimit(HealthRule::NetworkConnection, std::move(running));
    }
    // Only this rule passes its sub-checks on.
    Announce(HealthRule::NetworkConnection, outcome.first, std::move(outcome.second));
    // Only the second half of the pair was moved away above, so the state can still be read.
    co_return outcome.first;
}

// Runs entirely on the calling thread, with no time limit; a slow check here delays the start of
// the rules that follow it.
HealthState HealthEngine::ValidateBatterySaver() {
    Announce(HealthRule::BatterySaver, HealthState::InProgress);
    HealthState state = HealthState::Unknown;
    if (auto check = ValidateBatterySaverAction) state = check().first;
    Announce(HealthRule::BatterySaver, state);
    return state;
}

} // namespace Quorvel::BrightmereApp::Core::Health
