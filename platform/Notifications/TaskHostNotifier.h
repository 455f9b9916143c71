#pragma once
#include <QVariantMap>

#include "platform/Notifications/ToastNotifier.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

// Toasts handed to brightmere-taskhost, which shows them on the session's
// notification server and carries out a chosen action even after this
// process has ended: a background action starts the notification-action
// task, a foreground one activates the window.
class TaskHostNotifier final : public IToastNotifier {
public:
    NotificationSetting Setting() override;
    // Throws IOException when the host cannot take it.
    void Show(const DesktopNotification& notification) override;
    std::vector<ScheduledToastNotification> GetScheduledToastNotifications() override { return {}; }
    void RemoveFromSchedule(const ScheduledToastNotification&) override {}

    // The notification as the host receives it (a{sv}).
    static QVariantMap ToMap(const DesktopNotification& notification);
    // Throws ArgumentException for a text of the wrong type or over its
    // bound (TaskHostProtocol), or too many actions.
    static DesktopNotification FromMap(const QVariantMap& map);
    // "background" or "foreground"; anything else reads as foreground.
    static QString ActivationName(ToastActivationType type);
    static ToastActivationType ActivationFromName(const QString& name);
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
