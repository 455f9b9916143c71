#pragma once
#include <QLoggingCategory>

// The platform layer's logging categories, one per area, named
// "brightmere.<layer>.<area>" so that QT_LOGGING_RULES turns one area on or off.
// Each layer declares its own in a header like this one.
namespace Quorvel::BrightmereApp::Platform::Logging {

Q_DECLARE_LOGGING_CATEGORY(AppData)
Q_DECLARE_LOGGING_CATEGORY(Network)
Q_DECLARE_LOGGING_CATEGORY(Analytics)

} // namespace Quorvel::BrightmereApp::Platform::Logging
