/*
 * Answers network questions from the first source that can: NetworkManager, then Qt's backend,
 * then a fixed assumption of free internet access. Each entry point calls NetworkMonitor::Ensure
 * before it goes on. An IOException from NetworkManager passes to the caller and does not lead to
 * the next source.
 */
#include "platform/Network/NetworkInformation.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "platform/Network/NetworkMonitor.h"
#include "platform/Network/internal/NetworkManagerClient.h"
#include "platform/Network/internal/QtNetworkBackend.h"

namespace Quorvel::BrightmereApp::Platform::Network {

namespace {
// What the program assumes when nothing tells: online, at no cost.
ConnectionProfile Unrestricted() {
    ConnectionProfile profile;
    profile.ConnectivityLevel = NetworkConnectivityLevel::InternetAccess;
    profile.Cost = ConnectionCost{NetworkCostType::Unrestricted};
    return profile;
}
} // namespace

std::optional<ConnectionProfile> NetworkInformation::GetInternetConnectionProfile() {
    NetworkMonitor::Ensure();
    auto read = NetworkManagerClient::ReadInternetProfile();
    // A present read without a profile means offline and is final; only an absent service leads on
    // to Qt.
    if (read.present) return read.profile;
    if (QtNetworkBackend::IsLoaded()) return QtNetworkBackend::InternetProfile();
    return Unrestricted();
}

std::vector<ConnectionProfile> NetworkInformation::GetConnectionProfiles() {
    NetworkMonitor::Ensure();
    auto read = NetworkManagerClient::ReadConnectionProfiles();
    if (read.present) return read.profiles;
    if (QtNetworkBackend::IsLoaded()) {
        auto profile = QtNetworkBackend::InternetProfile();
        if (profile) return {*profile};
        return {};
    }
    return {Unrestricted()};
}

NetworkBackend NetworkInformation::CurrentBackend() {
    NetworkMonitor::Ensure();
    QDBusConnection bus = QDBusConnection::systemBus();
    // The connection is checked first, because interface() is null on a bus that is not connected.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(QString::fromLatin1(NetworkManagerClient::Service)))
        return NetworkBackend::NetworkManager;
    return QtNetworkBackend::IsLoaded() ? NetworkBackend::Qt : NetworkBackend::None;
}

Event<>& NetworkInformation::NetworkStatusChanged() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for subscribers.
    static Event<> event;
    NetworkMonitor::Ensure();
    return event;
}

} // namespace Quorvel::BrightmereApp::Platform::Network
