/*
 * Copies Qt's network information into atomics and builds a connection profile from the copies.
 * Load fills them once, then each connected change signal refreshes them and runs the callback.
 * InternetProfile reads only the atomics; before a successful Load they hold Unknown and false,
 * which gives plain internet access.
 */
#include "platform/Network/internal/QtNetworkBackend.h"

#include <QNetworkInformation>
#include <atomic>

namespace Quorvel::BrightmereApp::Platform::Network {

namespace {
std::atomic<bool> g_loaded{false};
std::atomic<int> g_reachability{static_cast<int>(QNetworkInformation::Reachability::Unknown)};
std::atomic<bool> g_captive{false};
std::atomic<int> g_medium{static_cast<int>(QNetworkInformation::TransportMedium::Unknown)};
std::atomic<bool> g_metered{false};
std::atomic<bool> g_knowsMedium{false};
std::atomic<bool> g_knowsMetered{false};

void Mirror(const QNetworkInformation& info) {
    g_reachability = static_cast<int>(info.reachability());
    g_captive = info.isBehindCaptivePortal();
    g_medium = static_cast<int>(info.transportMedium());
    g_metered = info.isMetered();
}
} // namespace

bool QtNetworkBackend::Load(std::function<void()> changed) {
    // A call after a successful load keeps the first callback and ignores the new one. A failed
    // load leaves the flag false, so it can be tried again.
    if (g_loaded) return true;
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) return false;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info) return false;
    // A backend may lack these two features. The flags keep "not known" apart from a real false,
    // so InternetProfile then leaves the profile's defaults alone.
    g_knowsMedium = info->supports(QNetworkInformation::Feature::TransportMedium);
    g_knowsMetered = info->supports(QNetworkInformation::Feature::Metered);
    Mirror(*info);
    auto update = [info, changed] {
        // The mirror is refreshed before the callback, so a handler that reads the profile sees
        // the new state.
        Mirror(*info);
        if (changed) changed();
    };
    QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, update);
    QObject::connect(info, &QNetworkInformation::isBehindCaptivePortalChanged, info, update);
    QObject::connect(info, &QNetworkInformation::transportMediumChanged, info, update);
    QObject::connect(info, &QNetworkInformation::isMeteredChanged, info, update);
    // Set last: a thread that sees IsLoaded return true finds the mirror already filled.
    g_loaded = true;
    return true;
}

bool QtNetworkBackend::IsLoaded() { return g_loaded; }

std::optional<ConnectionProfile> QtNetworkBackend::InternetProfile() {
    using R = QNetworkInformation::Reachability;
    ConnectionProfile profile;
    switch (static_cast<R>(g_reachability.load())) {
    case R::Disconnected: return std::nullopt;
    case R::Local:
    case R::Site: profile.ConnectivityLevel = NetworkConnectivityLevel::LocalAccess; break;
    case R::Online:
        // The captive flag counts for Online alone: Online behind a portal gives
        // ConstrainedInternetAccess, while Site stays LocalAccess either way.
        profile.ConnectivityLevel =
            g_captive ? NetworkConnectivityLevel::ConstrainedInternetAccess : NetworkConnectivityLevel::InternetAccess;
        break;
    case R::Unknown:
    default:
        // Qt cannot tell: as with no backend, downloads are not refused for nothing.
        profile.ConnectivityLevel = NetworkConnectivityLevel::InternetAccess;
        break;
    }
    if (g_knowsMedium) {
        const auto medium = static_cast<QNetworkInformation::TransportMedium>(g_medium.load());
        profile.IsWwanConnectionProfile = medium == QNetworkInformation::TransportMedium::Cellular;
        profile.IsWlanConnectionProfile = medium == QNetworkInformation::TransportMedium::WiFi;
    }
    if (g_knowsMetered)
        profile.Cost = ConnectionCost{g_metered ? NetworkCostType::Variable : NetworkCostType::Unrestricted};
    return profile;
}

} // namespace Quorvel::BrightmereApp::Platform::Network
