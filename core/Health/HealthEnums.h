#pragma once
#include <QObject>
#include <QString>
#include <cstdint>

#include "platform/OrderedMap.h"

namespace Quorvel::BrightmereApp::Core::Health {
Q_NAMESPACE

enum class HealthRule : std::int32_t {
    None = 0, // never checked
    BackgroundTasks = 1,
    FileSystemAccess = 2,
    BatterySaver = 3,
    NetworkConnection = 4,
};
Q_ENUM_NS(HealthRule)

// Only Bad counts as an issue.
enum class HealthState : std::int32_t {
    Unknown = 0,
    Pending = 1,
    InProgress = 2,
    NotApplicable = 3,
    Good = 4,
    Bad = 5,
    Warning = 6,
};
Q_ENUM_NS(HealthState)

// Sub-check name -> state, in the order the check added them.
using HealthSubStates = Platform::OrderedMap<QString, HealthState>;

// Member names; a value outside the list gives its number.
QString ToString(HealthRule rule);
QString ToString(HealthState state);

} // namespace Quorvel::BrightmereApp::Core::Health
