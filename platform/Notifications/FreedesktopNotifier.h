#pragma once
#include "platform/Notifications/ToastNotifier.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

// Toasts through the freedesktop notification server (org.freedesktop.Notifications
// on the session bus). The server's id of the notification shown last for each
// tag and group is kept in the runtime folder, so that a later process replaces
// it instead of adding a second one. The server has no schedule.
class FreedesktopNotifier final : public IToastNotifier {
public:
    NotificationSetting Setting() override;
    void Show(const DesktopNotification& notification) override { Send(notification); }
    // Shows it and returns the server's id of the notification.
    uint Send(const DesktopNotification& notification);
    std::vector<ScheduledToastNotification> GetScheduledToastNotifications() override { return {}; }
    void RemoveFromSchedule(const ScheduledToastNotification&) override {}

    // & < > written as entities, for servers that read the body as markup.
    static QString EscapeBodyMarkup(const QString& text);
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
