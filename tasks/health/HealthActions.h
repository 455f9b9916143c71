#pragma once
#include <QCoroTask>
#include <optional>

#include "core/Feedback/DiagnosticTypes.h"
#include "core/Health/HealthDelegates.h"

namespace Quorvel::BrightmereApp::Tasks::Health {

// The health checks the task component plugs into the health engine, and the
// scheduler section of the support tickets' diagnostics. Until the checks are
// built each answers Unknown and the diagnostics give no section, as an unset
// check would.
class HealthActions {
public:
    static QCoro::Task<Core::HealthStateCheckResult> ValidateBackgroundTasksAsync(bool force);
    static QCoro::Task<Core::HealthStateCheckResult> ValidateFileSystemAccessAsync();
    static QCoro::Task<Core::HealthStateCheckResult> ValidateNetworkConnectionAsync(bool force);
    static Core::HealthStateCheckResult ValidateBatterySaver();
    static std::optional<Core::DiagnosticData> GetSchedulersDiagnosticData();
};

} // namespace Quorvel::BrightmereApp::Tasks::Health
