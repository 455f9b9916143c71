#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace Quorvel::BrightmereApp::Platform::Network {
Q_NAMESPACE

// How far a connection reaches.
enum class NetworkConnectivityLevel : std::int32_t {
    None = 0,
    LocalAccess = 1,
    ConstrainedInternetAccess = 2, // behind a captive portal
    InternetAccess = 3,
};
Q_ENUM_NS(NetworkConnectivityLevel)

// What the use of a connection costs.
enum class NetworkCostType : std::int32_t {
    Unknown = 0,
    Unrestricted = 1,
    Fixed = 2,    // metered up to a data limit
    Variable = 3, // metered by use
};
Q_ENUM_NS(NetworkCostType)

QString ToString(NetworkConnectivityLevel level);
QString ToString(NetworkCostType type);

struct ConnectionCost {
    NetworkCostType CostType = NetworkCostType::Unknown;
    bool BackgroundDataUsageRestricted = false;
    bool Roaming = false;
    bool ApproachingDataLimit = false;
    bool OverDataLimit = false;

    friend bool operator==(const ConnectionCost&, const ConnectionCost&) = default;
};

// One connection as the network service saw it when it was read: a snapshot,
// so its level, cost and kind always belong together.
struct ConnectionProfile {
    QString ProfileName;
    NetworkConnectivityLevel ConnectivityLevel = NetworkConnectivityLevel::None;
    std::optional<ConnectionCost> Cost;   // none when the service tells nothing about cost
    bool IsWwanConnectionProfile = false; // cellular
    bool IsWlanConnectionProfile = false; // Wi-Fi
    QStringList NetworkNames;
    std::optional<std::uint8_t> SignalBars; // 0 to 5, Wi-Fi only
};

} // namespace Quorvel::BrightmereApp::Platform::Network
