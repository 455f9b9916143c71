#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Wallpaper {

// Whether a service is on the session bus or can be started by it.
bool IsServiceAvailable(const QString& service);

} // namespace Quorvel::BrightmereApp::Platform::Wallpaper
