#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Platform::Network {

QString ToString(NetworkConnectivityLevel level) {
    switch (level) {
    case NetworkConnectivityLevel::None: return QStringLiteral("None");
    case NetworkConnectivityLevel::LocalAccess: return QStringLiteral("LocalAccess");
    case NetworkConnectivityLevel::ConstrainedInternetAccess: return QStringLiteral("ConstrainedInternetAccess");
    case NetworkConnectivityLevel::InternetAccess: return QStringLiteral("InternetAccess");
    }
    return QString::number(static_cast<int>(level));
}

QString ToString(NetworkCostType type) {
    switch (type) {
    case NetworkCostType::Unknown: return QStringLiteral("Unknown");
    case NetworkCostType::Unrestricted: return QStringLiteral("Unrestricted");
    case NetworkCostType::Fixed: return QStringLiteral("Fixed");
    case NetworkCostType::Variable: return QStringLiteral("Variable");
    }
    return QString::number(static_cast<int>(type));
}

} // namespace Quorvel::BrightmereApp::Platform::Network
