/*
 * Defines the two logging category objects behind the header's declarations, once each.
 */
#include "app/helpers/WindowLogging.h"

namespace Quorvel::BrightmereApp::Logging {

Q_LOGGING_CATEGORY(Theme, "brightmere.app.theme")
Q_LOGGING_CATEGORY(Dialogs, "brightmere.app.dialogs")

} // namespace Quorvel::BrightmereApp::Logging
