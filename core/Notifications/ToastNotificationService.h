#pragma once
#include <QString>
#include <memory>
#include <optional>

#include "platform/Notifications/NotificationTypes.h"
#include "platform/Notifications/ToastNotifier.h"

namespace Quorvel::BrightmereApp::Core::Services {

// Shows and withdraws the program's toasts. Every operation respects the
// user's notification switch, reports its failures and returns.
class ToastNotificationService {
public:
    // None when the platform cannot bring a toast's actions back to the program.
    static std::optional<ToastNotificationService> Create();
    static bool IsToastNotificationActionTriggerAvailable();

    bool IsNotificationAreEnabled() const;
    // Reported with TOH001 and the toast's "doc", "tag" and "group".
    void Show(const Platform::Notifications::ToastNotification* toast);
    // Withdraws the scheduled toasts of the tag (all of them for an empty
    // tag); toasts already shown stay. Reported with TOH002 and "tag".
    void ClearCustomToast(const QString& tag);

private:
    explicit ToastNotificationService(std::shared_ptr<Platform::Notifications::IToastNotifier> notifier)
        : notifier_(std::move(notifier)) {}
    std::shared_ptr<Platform::Notifications::IToastNotifier> notifier_;
};

} // namespace Quorvel::BrightmereApp::Core::Services
