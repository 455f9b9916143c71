#pragma once
#include <QString>

namespace Quorvel::BrightmereApp::Platform::Notifications {

inline constexpr const char* ApplicationId = "com.quorvel.Brightmere";

// The desktop's per-application notification switch. GNOME keeps it in
// org.gnome.desktop.notifications.application (key "enable"); a desktop
// without such a switch leaves the notifications on.
class NotificationSwitch {
public:
    static bool IsOffForApplication();
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
