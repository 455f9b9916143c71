/*
 * Turns a toast into a map, hands it to the task host process in one call, and turns such a map
 * back into a DesktopNotification. ToMap and FromMap mirror each other, so the key names, the
 * order inside an action triple and the activation words must change in both together. ToMap
 * passes the fields on as they are; types and lengths are checked in FromMap, on the receiving
 * side.
 */
#include "platform/Notifications/TaskHostNotifier.h"

#include "platform/Exception.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Tasks/TaskHostConnection.h"
#include "platform/Tasks/TaskHostProtocol.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
// These words travel between processes. If the two sides disagreed on them, a background action
// would be read as a foreground one.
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
    // Each action adds three entries to one flat list, so two actions become six strings; FromMap
    // relies on this stride.
    for (const auto& a : n.Actions) actions << a.Key << a.Label << ActivationName(a.ActivationType);
    return {{QStringLiteral("Summary"), n.Summary},     {QStringLiteral("Body"), n.Body},
            {QStringLiteral("ImagePath"), n.ImagePath}, {QStringLiteral("DefaultAction"), n.DefaultAction},
            {QStringLiteral("Actions"), actions},       {QStringLiteral("Tag"), n.Tag},
            {QStringLiteral("Group"), n.Group}};
}

DesktopNotification TaskHostNotifier::FromMap(const QVariantMap& map) {
    using Tasks::TaskHostProtocol;
    // Reads one text field. An absent key gives an empty string, while a value of another type
    // throws instead of being converted.
    auto text = [&](const char* key, qsizetype limit) {
        const QString name = QLatin1String(key);
        const QVariant v = map.value(name);
        if (!v.isValid()) return QString();
        if (v.metaType().id() != QMetaType::QString)
            throw ArgumentException(QStringLiteral("The notification's %1 is not a text.").arg(name), name);
        QString value = v.toString();
        TaskHostProtocol::CheckLength(value, limit, QStringLiteral("notification's ") + name);
        return value;
    };
    DesktopNotification n;
    n.Summary = text("Summary", TaskHostProtocol::MaxSummaryLength);
    n.Body = text("Body", TaskHostProtocol::MaxBodyLength);
    n.ImagePath = text("ImagePath", TaskHostProtocol::MaxPathLength);
    n.DefaultAction = text("DefaultAction", TaskHostProtocol::MaxArgumentLength);
    n.Tag = text("Tag", TaskHostProtocol::MaxLabelLength);
    n.Group = text("Group", TaskHostProtocol::MaxLabelLength);
    const QVariant list = map.value(QStringLiteral("Actions"));
    // A missing list is accepted and means no actions: toStringList then yields an empty list.
    if (list.isValid() && list.metaType().id() != QMetaType::QStringList)
        throw ArgumentException(QStringLiteral("The notification's actions are not a list of texts."),
                                QStringLiteral("Actions"));
    const QStringList actions = list.toStringList();
    // Counts strings, not actions, hence the factor of three, and refuses a list that is too long
    // before looking at its entries.
    if (actions.size() > 3 * TaskHostProtocol::MaxActions)
        throw ArgumentException(
            QStringLiteral("A notification has %1 actions at the most.").arg(TaskHostProtocol::MaxActions),
            QStringLiteral("Actions"));
    // The i + 2 test keeps all three reads inside the list. With seven strings, i takes the values
    // 0 and 3, and the seventh is ignored because it forms no full triple.
    for (qsizetype i = 0; i + 2 < actions.size(); i += 3) {
        TaskHostProtocol::CheckLength(actions[i], TaskHostProtocol::MaxArgumentLength, QStringLiteral("action key"));
        TaskHostProtocol::CheckLength(actions[i + 1], TaskHostProtocol::MaxLabelLength, QStringLiteral("action label"));
        TaskHostProtocol::CheckLength(actions[i + 2], TaskHostProtocol::MaxLabelLength, QStringLiteral("activation"));
        n.Actions.push_back({actions[i], actions[i + 1], ActivationFromName(actions[i + 2])});
    }
    return n;
}

QString TaskHostNotifier::ActivationName(ToastActivationType type) {
    return type == ToastActivationType::Background ? kBackground : kForeground;
}

// The comparison is case-sensitive and an unknown name does not throw.
ToastActivationType TaskHostNotifier::ActivationFromName(const QString& name) {
    return name == kBackground ? ToastActivationType::Background : ToastActivationType::Foreground;
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
