#pragma once
#include <QCoroTask>
#include <functional>
#include <optional>
#include <utility>

#include "core/Health/HealthEnums.h"

namespace Quorvel::BrightmereApp::Core {

// What a health check answers: its state and, optionally, its sub-checks' states.
using HealthStateCheckResult = std::pair<Health::HealthState, std::optional<Health::HealthSubStates>>;

using HealthStateCheckDelegate = std::function<HealthStateCheckResult()>;
using HealthStateCheckAsyncDelegate = std::function<QCoro::Task<HealthStateCheckResult>()>;
using HealthStateCheckForceAsyncDelegate = std::function<QCoro::Task<HealthStateCheckResult>(bool force)>;

} // namespace Quorvel::BrightmereApp::Core
