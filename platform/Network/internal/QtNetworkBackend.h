#pragma once
#include <functional>
#include <optional>

#include "platform/Network/ConnectionProfile.h"

namespace Quorvel::BrightmereApp::Platform::Network {

// QNetworkInformation, for machines without NetworkManager. Qt's own object
// lives on the main thread; what it tells is mirrored in atomics, so reads
// work from any thread.
class QtNetworkBackend {
public:
    // Loads a backend; call on the main thread. `changed` runs there after
    // every change Qt reports. True when a backend came up.
    static bool Load(std::function<void()> changed);
    static bool IsLoaded();
    // Only meaningful once loaded.
    static std::optional<ConnectionProfile> InternetProfile();
};

} // namespace Quorvel::BrightmereApp::Platform::Network
