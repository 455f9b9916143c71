#pragma once

namespace Quorvel::BrightmereApp::Core {

// The two flags Device::NetworkStateChanged announces.
class NetworkStateChangedEventArgs {
public:
    NetworkStateChangedEventArgs(bool hasLimitedNetwork, bool hasLimitedCellularNetwork)
        : hasLimitedNetwork_(hasLimitedNetwork), hasLimitedCellularNetwork_(hasLimitedCellularNetwork) {}

    // The connection is metered (or roaming, or over its limit) and the user
    // keeps the program off metered connections.
    bool HasLimitedNetwork() const { return hasLimitedNetwork_; }
    // The connection is cellular and the user keeps the program off cellular.
    bool HasLimitedCellularNetwork() const { return hasLimitedCellularNetwork_; }

    friend bool operator==(const NetworkStateChangedEventArgs&, const NetworkStateChangedEventArgs&) = default;

private:
    bool hasLimitedNetwork_;
    bool hasLimitedCellularNetwork_;
};

} // namespace Quorvel::BrightmereApp::Core
