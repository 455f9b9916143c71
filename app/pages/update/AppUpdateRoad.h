#pragma once
#include <QCoroTask>
#include <cstdint>
#include <functional>

#include "app/services/AppUpdateStateFeed.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Services {

// What an installation reports of its progress.
struct PackageUpdateStatus {
    // Pending 0, Downloading 1, Deploying 2, Completed 3, Canceled 4,
    // OtherError 5, ErrorLowBattery 6, ErrorWiFiRecommended 7, ErrorWiFiRequired 8.
    int PackageUpdateState = 0;
    std::uint64_t PackageDownloadSizeInBytes = 0;
    std::uint64_t PackageBytesDownloaded = 0;
    double TotalDownloadProgress = 0;
};

struct PackageUpdateProgress {
    PackageUpdateStatus Status;
    bool Mandatory = false;
};

// The pages' road to the program's update driver: whether one exists here,
// what its last check found, its check and its installation, and what it
// announces. The driver connects itself; until then there is no update road,
// the about page hides its update group and nothing is ever checked.
class AppUpdateRoad {
public:
    static bool IsAvailable() { return IsAvailableAction && IsAvailableAction(); }
    static bool UpdatesFound() { return UpdatesFoundAction && UpdatesFoundAction(); }
    static AppUpdateState State() { return AppUpdateStateFeed::State(); }
    // The state changes, on the driver's thread.
    static Platform::Event<AppUpdateState>& StateChange() { return AppUpdateStateFeed::StateChange(); }
    static QCoro::Task<> CheckUpdatesAvailabilityAsync(bool force, bool consent);
    static QCoro::Task<> ApplyPendingUpdatesAsync(bool consent);
    // Starts a check and leaves it running.
    static void CheckUpdatesAvailability(bool force, bool consent);

    // Raised from the installation's progress, on any thread.
    static Platform::Event<const PackageUpdateProgress&>& Progress();
    // Raised with true when a mandatory installation failed.
    static Platform::Event<bool>& Abort();

    static std::function<bool()> IsAvailableAction;
    static std::function<bool()> UpdatesFoundAction;
    static std::function<QCoro::Task<>(bool force, bool consent)> CheckUpdatesAvailabilityAsyncAction;
    static std::function<QCoro::Task<>(bool consent)> ApplyPendingUpdatesAsyncAction;
};

} // namespace Quorvel::BrightmereApp::Services
