/*
 * Keeps the last published update state in one atomic and announces each publish to the
 * subscribers; the check is a replaceable function.
 */
#include "app/services/AppUpdateStateFeed.h"

#include <atomic>

namespace Quorvel::BrightmereApp::Services {

namespace {
std::atomic<AppUpdateState> current{AppUpdateState::UpToDate};
}

std::function<void(bool, bool)> AppUpdateStateFeed::CheckUpdatesAvailability = [](bool force, bool installWithoutAsking) {
    AppUpdateManagement::Current().CheckUpdatesAvailability(force, installWithoutAsking);
};

AppUpdateState AppUpdateStateFeed::State() { return current.load(); }

void AppUpdateStateFeed::Publish(AppUpdateState state) {
    // Stored before the event is raised, so a handler that calls State() already reads the new
    // value.
    current.store(state);
    StateChange().Raise(state);
}

Platform::Event<AppUpdateState>& AppUpdateStateFeed::StateChange() {
    static Platform::Event<AppUpdateState> event;
    return event;
}

} // namespace Quorvel::BrightmereApp::Services
