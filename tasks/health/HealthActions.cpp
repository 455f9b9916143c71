#include "tasks/health/HealthActions.h"

namespace Quorvel::BrightmereApp::Tasks::Health {

using Core::HealthStateCheckResult;
using Core::Health::HealthState;

QCoro::Task<HealthStateCheckResult> HealthActions::ValidateBackgroundTasksAsync(bool force) {
    Q_UNUSED(force)
    co_return HealthStateCheckResult{HealthState::Unknown, std::nullopt};
}

QCoro::Task<HealthStateCheckResult> HealthActions::ValidateFileSystemAccessAsync() {
    co_return HealthStateCheckResult{HealthState::Unknown, std::nullopt};
}

QCoro::Task<HealthStateCheckResult> HealthActions::ValidateNetworkConnectionAsync(bool force) {
    Q_UNUSED(force)
    co_return HealthStateCheckResult{HealthState::Unknown, std::nullopt};
}

HealthStateCheckResult HealthActions::ValidateBatterySaver() { return {HealthState::Unknown, std::nullopt}; }

std::optional<Core::DiagnosticData> HealthActions::GetSchedulersDiagnosticData() { return std::nullopt; }

} // namespace Quorvel::BrightmereApp::Tasks::Health
