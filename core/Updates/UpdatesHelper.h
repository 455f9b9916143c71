#pragma once
#include <QCoroTask>
#include <optional>

#include "core/Updates/CheckUpdateModel.h"
#include "core/Updates/CheckUpdateResultModel.h"

namespace Quorvel::BrightmereApp::Core::Updates {

// Asks the maker's server whether a newer release is published.
class UpdatesHelper {
public:
    // The server's verdict, or none when it cannot tell (no maker's server in
    // this build, no network, no answer, a refused or unreadable answer).
    // Never fails.
    static QCoro::Task<std::optional<CheckUpdateResultModel>> CheckUpdatesAvailabilityAsync();

    // The description of this installation that the check sends.
    static CheckUpdateModel CurrentInstallation();
};

} // namespace Quorvel::BrightmereApp::Core::Updates
