#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/Notifications/XmlDocument.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

struct TileNotification {
    explicit TileNotification(XmlDocument content) : Content(std::move(content)) {}
    XmlDocument Content;
    std::optional<QDateTime> ExpirationTime; // dropped from the tile after this time
    QString Tag;                             // replaces a queued notification with the same tag
};

struct ToastNotification {
    explicit ToastNotification(XmlDocument content) : Content(std::move(content)) {}
    XmlDocument Content;
    QString Tag; // a new toast replaces the shown one with the same tag and group
    QString Group;
};

// A toast due later. Nothing on this platform schedules toasts, so the
// schedule is always empty; the type exists for withdrawing from it.
struct ScheduledToastNotification {
    XmlDocument Content;
    QDateTime DeliveryTime;
    QString Tag;
    QString Group;
};

// Whether the program's notifications are shown.
enum class NotificationSetting {
    Enabled,
    DisabledForApplication, // the user switched the program's notifications off
    Unavailable,            // no notification server on the session bus
};

} // namespace Quorvel::BrightmereApp::Platform::Notifications
