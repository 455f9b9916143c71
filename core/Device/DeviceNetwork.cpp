// The network state and the network gate of Device.
#include <mutex>

#include "core/Device/Device.h"
#include "core/Extensions.h"
#include "platform/Network/NetworkInformation.h"

namespace Quorvel::BrightmereApp::Core {

using namespace Enums;
using Platform::Network::NetworkCostType;
using Platform::Network::NetworkInformation;
using Level = Platform::Network::NetworkConnectivityLevel;

GetBooleanDelegate Device::IsAllowToUseMeteredConnectionAction;
GetBooleanDelegate Device::IsAllowToUseCellularConnectionAction;

namespace {
// The last pair announced. Platform notifications (main thread) and refreshes
// (any thread) recompute it: one announcement at a time, so two recomputations
// cannot both announce the same change or announce out of order. Recursive, as
// a handler may refresh again.
std::recursive_mutex g_announceLock;
std::optional<NetworkStateChangedEventArgs> g_lastState;
} // namespace

bool Device::IsAllowToUseMeteredConnection() {
    EnsureInitialized();
    return !IsAllowToUseMeteredConnectionAction || IsAllowToUseMeteredConnectionAction();
}

bool Device::IsAllowToUseCellularConnection() {
    EnsureInitialized();
    return !IsAllowToUseCellularConnectionAction || IsAllowToUseCellularConnectionAction();
}

Platform::Event<const NetworkStateChangedEventArgs&>& Device::NetworkStateChanged() {
    static Platform::Event<const NetworkStateChangedEventArgs&> event;
    EnsureInitialized();
    return event;
}

bool Device::HasLimitedNetwork(ConnectivityLevel level, const std::optional<ConnectionCost>& cost) {
    if (level == Level::None) return false;
    if (IsAllowToUseMeteredConnection()) return false;
    if (!cost) return false;
    return cost->Roaming || cost->OverDataLimit || cost->CostType == NetworkCostType::Fixed ||
           cost->CostType == NetworkCostType::Variable;
}

bool Device::HasLimitedCellularNetwork(const ConnectionProfile& profile) {
    if (TryGetNetworkConnectivityLevel(&profile) == Level::None) return false;
    if (IsAllowToUseCellularConnection()) return false;
    return TryGetIsWwanConnectionProfile(&profile);
}

bool Device::HasLimitedNetwork() {
    const auto profile = GetInternetConnectionProfile();
    if (!profile) return false;
    return HasLimitedNetwork(TryGetNetworkConnectivityLevel(&*profile), TryGetConnectionCost(&*profile));
}

bool Device::HasLimitedCellularNetwork() {
    const auto profile = GetInternetConnectionProfile();
    return profile && HasLimitedCellularNetwork(*profile);
}

bool Device::IsNetworkAvailable(NetworkConstraint constraint) {
    const auto profile = GetInternetConnectionProfile();
    if (!profile) return false;
    const Level level = TryGetNetworkConnectivityLevel(&*profile);
    switch (constraint) {
    case NetworkConstraint::Internet: return level == Level::InternetAccess;
    case NetworkConstraint::NetworkAvailability: return level != Level::None;
    case NetworkConstraint::InternetWithUserConstraint:
    case NetworkConstraint::Default:
        if (level == Level::None) return false;
        if (HasLimitedCellularNetwork(*profile)) return false;
        return !HasLimitedNetwork(level, TryGetConnectionCost(&*profile));
    case NetworkConstraint::None:
    default: return true;
    }
}

void Device::RefreshNetwortkState() { NetworkInformation_NetworkStatusChanged(nullptr); }

void Device::NetworkInformation_NetworkStatusChanged(const QObject*) {
    std::lock_guard lock(g_announceLock);
    const auto profile = GetInternetConnectionProfile();
    if (!profile) return;
    const Level level = TryGetNetworkConnectivityLevel(&*profile);
    NetworkStateChangedEventArgs state(false, false);
    if (level != Level::None)
        state = NetworkStateChangedEventArgs(HasLimitedNetwork(level, TryGetConnectionCost(&*profile)),
                                             HasLimitedCellularNetwork(*profile));
    if (g_lastState && *g_lastState == state) return;
    g_lastState = state;
    NetworkStateChanged().Raise(state);
}

Device::ConnectivityLevel Device::NetworkConnectivityLevel() {
    const auto profile = GetInternetConnectionProfile();
    return profile ? TryGetNetworkConnectivityLevel(&*profile) : Level::None;
}

QString Device::NetworkConnectionCost() {
    const auto profile = GetInternetConnectionProfile();
    if (!profile) return QStringLiteral("Unknown");
    const auto cost = TryGetConnectionCost(&*profile);
    if (!cost) return QStringLiteral("||||");
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(Platform::Network::ToString(cost->CostType), Extensions::BooleanText(cost->BackgroundDataUsageRestricted),
             Extensions::BooleanText(cost->Roaming), Extensions::BooleanText(cost->ApproachingDataLimit),
             Extensions::BooleanText(cost->OverDataLimit));
}

QStringList Device::NetworkNames() {
    const auto profile = GetInternetConnectionProfile();
    return profile ? TryGetNetworkNames(&*profile) : QStringList();
}

std::optional<std::uint8_t> Device::NetworkSignalBars() {
    const auto profile = GetInternetConnectionProfile();
    return profile ? profile->SignalBars : std::nullopt;
}

bool Device::HasWwanConnection() {
    for (const auto& p : GetConnectionProfiles())
        if (p.IsWwanConnectionProfile) return true;
    return false;
}

bool Device::HasWlanConnection() {
    for (const auto& p : GetConnectionProfiles())
        if (p.IsWlanConnectionProfile) return true;
    return false;
}

std::optional<Device::ConnectionProfile> Device::GetInternetConnectionProfile() {
    EnsureInitialized();
    try {
        return NetworkInformation::GetInternetConnectionProfile();
    } catch (...) {
        return std::nullopt;
    }
}

std::vector<Device::ConnectionProfile> Device::GetConnectionProfiles() {
    EnsureInitialized();
    try {
        return NetworkInformation::GetConnectionProfiles();
    } catch (...) {
        return {};
    }
}

Device::ConnectivityLevel Device::TryGetNetworkConnectivityLevel(const ConnectionProfile* profile) {
    return profile ? profile->ConnectivityLevel : Level::None;
}

std::optional<Device::ConnectionCost> Device::TryGetConnectionCost(const ConnectionProfile* profile) {
    return profile ? profile->Cost : std::nullopt;
}

bool Device::TryGetIsWwanConnectionProfile(const ConnectionProfile* profile) {
    return profile && profile->IsWwanConnectionProfile;
}

QStringList Device::TryGetNetworkNames(const ConnectionProfile* profile) {
    return profile ? profile->NetworkNames : QStringList();
}

} // namespace Quorvel::BrightmereApp::Core
