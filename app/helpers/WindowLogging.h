#pragma once
#include <QLoggingCategory>

// The window's logging categories ("brightmere.app.<area>").
namespace Quorvel::BrightmereApp::Logging {

Q_DECLARE_LOGGING_CATEGORY(Theme)
Q_DECLARE_LOGGING_CATEGORY(Dialogs)

} // namespace Quorvel::BrightmereApp::Logging
