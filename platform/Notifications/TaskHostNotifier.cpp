#include "platform/Notifications/TaskHostNotifier.h"

#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Tasks/TaskHostConnection.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
const QString kBackground = QStringLiteral("background");
const QString kForeground = QStringLiteral("foreground");
} // namespace

NotificationSetting TaskHostNotifier::Setting() {
    // The host shows them on the same server; its switches are the same.
    return FreedesktopNotifier().Setting();
}

void TaskHostNotifier::Show(const DesktopNotification& notification) {
    Tasks::TaskHostConnection::Call(QStringLiteral("ShowNotification"), {ToMap(notification)});
}

QVariantMap TaskHostNotifier::ToMap(const DesktopNotification& n) {
    // Actions as (key, label, activation) triples.
    QStringList actions;
    for (const auto& a : n.Actions) actions << a.Key << a.Label << ActivationName(a.ActivationType);
    return {{QStringLiteral("Summary"), n.Summary},     {QStringLiteral("Body"), n.Body},
            {QStringLiteral("ImagePath"), n.ImagePath}, {QStringLiteral("DefaultAction"), n.DefaultAction},
            {QStringLiteral("Actions"), actions},       {QStringLiteral("Tag"), n.Tag},
            {QStringLiteral("Group"), n.Group}};
}

DesktopNotification TaskHostNotifier::FromMap(const QVariantMap& map) {
    DesktopNotification n;
    n.Summary = map.value(QStringLiteral("Summary")).toString();
    n.Body = map.value(QStringLiteral("Body")).toString();
    n.ImagePath = map.value(QStringLiteral("ImagePath")).toString();
    n.DefaultAction = map.value(QStringLiteral("DefaultAction")).toString();
    n.Tag = map.value(QStringLiteral("Tag")).toString();
    n.Group = map.value(QStringLiteral("Group")).toString();
    const QStringList actions = map.value(QStringLiteral("Actions")).toStringList();
    for (qsizetype i = 0; i + 2 < actions.size(); i += 3)
        n.Actions.push_back({actions[i], actions[i + 1], ActivationFromName(actions[i + 2])});
    return n;
}

QString TaskHostNotifier::ActivationName(ToastActivationType type) {
    return type == ToastActivationType::Background ? kBackground : kForeground;
}

ToastActivationType TaskHostNotifier::ActivationFromName(const QString& name) {
    return name == kBackground ? ToastActivationType::Background : ToastActivationType::Foreground;
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
