#pragma once
#include "platform/Notifications/NotificationTypes.h"
#include "platform/Notifications/ToastNotifier.h"

namespace Quorvel::BrightmereApp::Core::Services {

// Reads a toast's XML payload as the desktop shows it: the first text of the
// first binding is the summary, the other texts the body; "ms-resource:" texts
// are looked up in the string table; the first image that is a file of the
// program's folders is the picture; the launch argument is the default action
// and every action but the system's (dismiss) becomes a button.
class ToastContent {
public:
    static Platform::Notifications::DesktopNotification
    ToDesktopNotification(const Platform::Notifications::ToastNotification& toast);

    // "ms-appdata:///local/…", "ms-appdata:///temp/…", "file://…" or an
    // absolute path, as a local file that exists; empty for anything else and
    // for addresses that leave their folder.
    static QString ResolveImage(const QString& source);
    static QString ResolveText(const QString& text);
};

} // namespace Quorvel::BrightmereApp::Core::Services
