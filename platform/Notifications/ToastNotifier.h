#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/Notifications/NotificationTypes.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

// Where a chosen action is carried out: a background task, or the window.
enum class ToastActivationType { Foreground, Background };

struct NotificationAction {
    QString Key; // what comes back when the action is chosen
    QString Label;
    ToastActivationType ActivationType = ToastActivationType::Foreground;
    bool operator==(const NotificationAction&) const = default;
};

// A toast as the desktop shows it: texts already resolved, plain text only
// (the sender escapes it for the server's markup).
struct DesktopNotification {
    QString Summary;
    QString Body;          // lines separated by "\n"
    QString ImagePath;     // a local picture file, or empty
    QString DefaultAction; // the launch argument: what clicking the notification means
    std::vector<NotificationAction> Actions;
    QString Tag; // a notification with the same tag and group is replaced
    QString Group;
};

// The one door through which the program's toasts leave. The process that
// owns the desktop notifications may change; callers only see this.
class IToastNotifier {
public:
    virtual ~IToastNotifier() = default;
    virtual NotificationSetting Setting() = 0;
    // Throws when the notification cannot be handed over.
    virtual void Show(const DesktopNotification& notification) = 0;
    virtual std::vector<ScheduledToastNotification> GetScheduledToastNotifications() = 0;
    virtual void RemoveFromSchedule(const ScheduledToastNotification& toast) = 0;
};

class ToastNotificationManager {
public:
    // The process's notifier: by default the task host, which shows the
    // notification and carries out its actions after this process ended.
    static std::shared_ptr<IToastNotifier> CreateToastNotifier();
    // Null restores the default.
    static void SetToastNotifier(std::shared_ptr<IToastNotifier> notifier);
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
