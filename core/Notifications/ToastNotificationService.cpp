/*
 * Guards the platform's toast notifier: Create hands out a service only if toast action triggers
 * are available, and the constructor is private, so callers start there. Show checks the switch,
 * has ToastContent convert the payload and passes the result to the notifier. Copies share that
 * notifier. Exceptions from showing or clearing go to Telemetry with the data that identifies the
 * toast.
 */
#include "core/Notifications/ToastNotificationService.h"

#include "core/Notifications/ToastContent.h"
#include "core/Telemetry.h"
#include "platform/System/ApiInformation.h"

namespace Quorvel::BrightmereApp::Core::Services {

using Enums::ExceptionCode;
using Platform::Notifications::NotificationSetting;
using Platform::Notifications::ToastNotificationManager;

std::optional<ToastNotificationService> ToastNotificationService::Create() {
    if (!IsToastNotificationActionTriggerAvailable()) return std::nullopt;
    return ToastNotificationService(ToastNotificationManager::CreateToastNotifier());
}

bool ToastNotificationService::IsToastNotificationActionTriggerAvailable() {
    using Platform::System::ApiInformation;
    return ApiInformation::IsTypePresent(QLatin1String(ApiInformation::ToastNotificationActionTriggerType));
}

// A setting that can't be read counts as off, without a report.
bool ToastNotificationService::IsNotificationAreEnabled() const {
    try {
        return notifier_->Setting() == NotificationSetting::Enabled;
    } catch (...) {
        return false;
    }
}

void ToastNotificationService::Show(const Platform::Notifications::ToastNotification* toast) {
    try {
        // The conversion runs inside the try, so its failure is reported like one of the notifier.
        if (IsNotificationAreEnabled() && toast) notifier_->Show(ToastContent::ToDesktopNotification(*toast));
    } catch (...) {
        // toast can't be null here: a null one skips the conversion, and the switch test lets no
        // exception out.
        StringProperties properties{{QStringLiteral("doc"), toast->Content.GetXml()},
                                    {QStringLiteral("tag"), toast->Tag},
                                    {QStringLiteral("group"), toast->Group}};
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TOH001, {}, &properties);
    }
}

// Doesn't ask for the notification switch, so scheduled toasts can be withdrawn while
// notifications are off.
void ToastNotificationService::ClearCustomToast(const QString& tag) {
    try {
        for (const auto& scheduled : notifier_->GetScheduledToastNotifications())
            if (tag.isEmpty() || scheduled.Tag == tag) notifier_->RemoveFromSchedule(scheduled);
    } catch (...) {
        StringProperties properties{{QStringLiteral("tag"), tag}};
        Telemetry::TrackException(std::current_exception(), ExceptionCode::TOH002, {}, &properties);
    }
}

} // namespace Quorvel::BrightmereApp::Core::Services
