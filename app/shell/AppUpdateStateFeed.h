#pragma once
#include <functional>

#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Services {

// The states of the program's update driver.
enum class AppUpdateState { UpToDate = 0, Checking = 1, PendingUpdates = 2, Updating = 3, Error = 4, Updated = 5 };

// The shell's view of the update driver: its current state, the state
// changes it announces and the check that the update entry starts. The
// driver publishes here; until it exists the state stays UpToDate and the
// check does nothing.
//
// The driver announces a change while it holds its own lock, so a listener
// must not call back into it from the handler: the menu only changes the
// update entry's visibility there.
class AppUpdateStateFeed {
public:
    static AppUpdateState State();
    // Stores the state and announces it on the calling thread.
    static void Publish(AppUpdateState state);
    static Platform::Event<AppUpdateState>& StateChange();
    // Checks for updates (forced, silent); unset: nothing.
    static std::function<void(bool forced, bool silent)> CheckUpdatesAvailability;
};

} // namespace Quorvel::BrightmereApp::Services
