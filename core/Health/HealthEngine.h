#pragma once
#include <QCoroTask>
#include <chrono>

#include "core/Health/HealthDelegates.h"
#include "core/Health/HealthEnums.h"
#include "core/Health/HealthEventArgs.h"
#include "platform/Event.h"
#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core::Health {

// Rule -> state, always the four checked rules in the order BackgroundTasks,
// BatterySaver, FileSystemAccess, NetworkConnection.
using HealthRuleStates = Platform::OrderedMap<HealthRule, HealthState>;

// Runs the four health checks that the background-task layer plugs in and
// tells whether the pictures can keep changing by themselves. Announcements
// and usage events are raised on the thread that called CheckIssuesAsync
// (through its event loop) whenever a check resumes elsewhere.
class HealthEngine {
public:
    HealthEngine() = delete;

    // Runs the four checks concurrently; `force` goes only to the
    // background-tasks check, `forceNetworkAvailability` only to the network
    // check. A check that fails or gives no answer within CheckTimeLimit
    // counts as Unknown (reported with HEG001), so the call always ends.
    static QCoro::Task<HealthRuleStates> CheckIssuesAsync(bool force, bool forceNetworkAvailability);

    // The outcome of the last completed check: some rule was Bad.
    static bool HasIssues();

    static Platform::Event<const RuleHealthStateChangeEventArgs&>& RuleHealthStateChange();
    static Platform::Event<const AppHealthStateChangeEventArgs&>& AppHealthChange();

    // Installed once per process at start-up, before any check runs; unset
    // checks yield Unknown.
    static HealthStateCheckForceAsyncDelegate ValidateBackgroundTasksAction;
    static HealthStateCheckAsyncDelegate ValidateFileSystemAccessAction;
    static HealthStateCheckDelegate ValidateBatterySaverAction;
    static HealthStateCheckForceAsyncDelegate ValidateNetworkConnectionAction;

    // How long one check may take. The network check waits for the picture
    // services with retries, hence the generous bound.
    static constexpr std::chrono::milliseconds CheckTimeLimit{120000};

private:
    static QCoro::Task<HealthState> TryValidateRuleAsync(HealthRule rule, bool force, bool forceNetworkAvailability);
    static QCoro::Task<HealthState> ValidateBackgroundTasksAsync(bool force);
    static QCoro::Task<HealthState> ValidateFileSystemAccessAsync();
    static QCoro::Task<HealthState> ValidateNetworkConnectionAsync(bool forceNetworkAvailability);
    static HealthState ValidateBatterySaver();
};

} // namespace Quorvel::BrightmereApp::Core::Health
