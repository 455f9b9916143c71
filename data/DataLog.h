#pragma once
#include <QLoggingCategory>

namespace Quorvel::BrightmereApp::Data {

// The data layer's log: "brightmere.data.<area>". Failures the program
// reports go through the telemetry (brightmere.core.reports); these are for
// what the layer goes on without.
Q_DECLARE_LOGGING_CATEGORY(lcStore)     // the stores beside the settings: the Spotlight provider's file
Q_DECLARE_LOGGING_CATEGORY(lcMigration) // converting stored data to this version

} // namespace Quorvel::BrightmereApp::Data
