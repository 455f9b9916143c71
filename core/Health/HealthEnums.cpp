#include "core/Health/HealthEnums.h"

namespace Quorvel::BrightmereApp::Core::Health {

QString ToString(HealthRule rule) {
    switch (rule) {
    case HealthRule::None: return QStringLiteral("None");
    case HealthRule::BackgroundTasks: return QStringLiteral("BackgroundTasks");
    case HealthRule::FileSystemAccess: return QStringLiteral("FileSystemAccess");
    case HealthRule::BatterySaver: return QStringLiteral("BatterySaver");
    case HealthRule::NetworkConnection: return QStringLiteral("NetworkConnection");
    }
    return QString::number(static_cast<std::int32_t>(rule));
}

QString ToString(HealthState state) {
    switch (state) {
    case HealthState::Unknown: return QStringLiteral("Unknown");
    case HealthState::Pending: return QStringLiteral("Pending");
    case HealthState::InProgress: return QStringLiteral("InProgress");
    case HealthState::NotApplicable: return QStringLiteral("NotApplicable");
    case HealthState::Good: return QStringLiteral("Good");
    case HealthState::Bad: return QStringLiteral("Bad");
    case HealthState::Warning: return QStringLiteral("Warning");
    }
    return QString::number(static_cast<std::int32_t>(state));
}

} // namespace Quorvel::BrightmereApp::Core::Health
