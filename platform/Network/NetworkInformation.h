#pragma once
#include <vector>

#include "platform/Event.h"
#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Platform::Network {

// Where the network state comes from.
enum class NetworkBackend {
    None,           // nothing tells: the internet counts as reachable and unrestricted
    NetworkManager, // NetworkManager on the system bus
    Qt,             // another backend of QNetworkInformation (reachability, medium, metered)
};

// The network state of the machine. NetworkManager, when it runs, tells
// everything; without it QNetworkInformation tells what it can; with neither,
// downloads are not refused for nothing. Every read asks the service anew and
// may be made from any thread.
class NetworkInformation {
public:
    // The connection that carries internet traffic, or none (offline).
    // Throws IOException when the service fails to answer.
    static std::optional<ConnectionProfile> GetInternetConnectionProfile();
    // Every connection the machine knows, in use or not (the internet one
    // first). Throws IOException when the service fails to answer.
    static std::vector<ConnectionProfile> GetConnectionProfiles();
    // The backend the last read used.
    static NetworkBackend CurrentBackend();

    // Raised on the application's main thread after the network state may have
    // changed; several changes in a row come as one. A handler's failure is
    // logged, since no caller is there to take it.
    static Event<>& NetworkStatusChanged();
};

} // namespace Quorvel::BrightmereApp::Platform::Network
