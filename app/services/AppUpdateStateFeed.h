#pragma once
#include <functional>

#include "app/services/AppUpdateManagement.h"
#include "platform/Event.h"

namespace Quorvel::BrightmereApp::Services {

// The shell's view of the update driver: its current state, the state
// changes it announces and the check that the update entry starts. AppUpdateManagement
// publishes here; the check goes to AppUpdateManagement::Current().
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
    // Checks for updates (forced, install without asking); unset: nothing.
    static std::function<void(bool forced, bool silent)> CheckUpdatesAvailability;
};

} // namespace Quorvel::BrightmereApp::Services
