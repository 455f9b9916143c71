/*
 * Defines the logging categories of the platform code; Qt's logging rules can switch each by its
 * name string.
 */
#include "platform/internal/Logging.h"

namespace Quorvel::BrightmereApp::Platform::Logging {

Q_LOGGING_CATEGORY(AppData, "brightmere.platform.appdata")
Q_LOGGING_CATEGORY(Network, "brightmere.platform.network")
Q_LOGGING_CATEGORY(Analytics, "brightmere.platform.analytics")

} // namespace Quorvel::BrightmereApp::Platform::Logging
