#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Platform::Network {

// Reads the network state from NetworkManager (and, for the roaming flag of a
// modem, ModemManager) on the system bus with blocking calls, so it works on
// any thread and without an event loop.
class NetworkManagerClient {
public:
    static constexpr const char* Service = "org.freedesktop.NetworkManager";
    static constexpr const char* ModemService = "org.freedesktop.ModemManager1";

    // A read: `present` is false when NetworkManager is not on the bus.
    struct InternetRead {
        bool present = false;
        std::optional<ConnectionProfile> profile;
    };
    struct ProfilesRead {
        bool present = false;
        std::vector<ConnectionProfile> profiles;
    };

    // Both throw IOException when NetworkManager is there but fails to answer.
    static InternetRead ReadInternetProfile();
    static ProfilesRead ReadConnectionProfiles();

    // NetworkManager's global state (NMState) and connectivity
    // (NMConnectivityState) as a connectivity level.
    static NetworkConnectivityLevel LevelFrom(quint32 state, quint32 connectivity);
    // NMMetered as a cost type.
    static NetworkCostType CostTypeFrom(quint32 metered);
    // An access point's strength (0-100 %) as signal bars (0-5).
    static std::uint8_t SignalBarsFrom(quint32 strength);
    // A 3GPP registration state of ModemManager that means roaming.
    static bool IsRoamingRegistration(quint32 registrationState);
};

} // namespace Quorvel::BrightmereApp::Platform::Network
