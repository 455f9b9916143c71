/*
 * Defines the logging categories under which the data layer's messages are filtered.
 */
#include "data/DataLog.h"

namespace Quorvel::BrightmereApp::Data {

Q_LOGGING_CATEGORY(lcStore, "brightmere.data.store")
Q_LOGGING_CATEGORY(lcMigration, "brightmere.data.migration")

} // namespace Quorvel::BrightmereApp::Data
