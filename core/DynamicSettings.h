#pragma once
#include <QCoroTask>
#include <atomic>

namespace Quorvel::BrightmereApp::Core {

// The settings the maker switches on its server without a release, fetched on
// demand at most once successfully per process (and at most six times in all).
class DynamicSettings {
public:
    static DynamicSettings& Instance();

    // Completes when the fetch, if one is due, is over; never fails.
    QCoro::Task<> EnsureInitializeAsync();
    // Whether donations through the Store's add-ons are offered; false until an answer says so.
    bool IsDonationFromStoreEnabled() const { return donationFromStore_; }

    // Tests start each case as a fresh process would.
    static void ResetForTests();

private:
    DynamicSettings() = default;

    std::atomic<bool> donationFromStore_{false};
    std::atomic<bool> loaded_{false};
    std::atomic<int> tries_{0};
};

} // namespace Quorvel::BrightmereApp::Core
