#include "platform/TaskHost/NotificationRouter.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "platform/Exception.h"
#include "platform/Notifications/FreedesktopNotifier.h"
#include "platform/Notifications/TaskHostNotifier.h"
#include "platform/Paths.h"
#include "platform/TaskHost/StateFile.h"
#include "platform/Tasks/TaskHostProtocol.h"

Q_LOGGING_CATEGORY(lcTaskHostNotifications, "brightmere.platform.taskhost.notifications")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

using Notifications::ToastActivationType;

namespace {
const QString kServer = QStringLiteral("org.freedesktop.Notifications");
const QString kServerPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr std::size_t kKept = 64; // the newest notifications whose actions are known
constexpr qint64 kLargestState = 4 * 1024 * 1024;
const QString kDefaultKey = QStringLiteral("default");
} // namespace

NotificationRouter::NotificationRouter(QDBusConnection session, QString statePath, QObject* parent)
    : QObject(parent), session_(std::move(session)), statePath_(std::move(statePath)) {}

QString NotificationRouter::DefaultStatePath() {
    return Paths::RuntimeDir() + QStringLiteral("/taskhost-notifications.json");
}

void NotificationRouter::Start() {
    Load();
    if (!session_.isConnected()) return;
    session_.connect(QString(), kServerPath, kServer, QStringLiteral("ActionInvoked"), this,
                     SLOT(OnActionInvoked(uint, QString)));
    session_.connect(QString(), kServerPath, kServer, QStringLiteral("NotificationClosed"), this,
                     SLOT(OnNotificationClosed(uint, uint)));
}

uint NotificationRouter::Show(const Notifications::DesktopNotification& notification) {
    // The server's own sender, on the host's connection.
    const uint id = Notifications::FreedesktopNotifier().Send(notification);
    Shown entry{notification.DefaultAction, {}};
    for (const auto& a : notification.Actions) entry.Actions[a.Key] = a.ActivationType;
    shown_[id] = entry;
    while (shown_.size() > kKept) shown_.erase(shown_.begin());
    Save();
    return id;
}

void NotificationRouter::OnActionInvoked(uint id, const QString& key) {
    // Anyone may send a signal with the server's path and interface: only
    // the bus name that owns the server's name is the server.
    const QString sender = message().service();
    const QString owner = session_.interface()->serviceOwner(kServer).value();
    if (owner.isEmpty() || sender != owner) {
        qCWarning(lcTaskHostNotifications)
            << "ignored an action sent by" << sender << "which is not the notification server";
        return;
    }
    const auto it = shown_.find(id);
    if (it == shown_.end()) return; // another program's notification
    const Shown entry = it->second;
    if (key == kDefaultKey) {
        if (!entry.DefaultAction.isEmpty()) Q_EMIT ForegroundActionInvoked(entry.DefaultAction);
        return;
    }
    const auto action = entry.Actions.find(key);
    if (action == entry.Actions.end()) return;
    qCInfo(lcTaskHostNotifications) << "action" << key << "of notification" << id;
    if (action->second == ToastActivationType::Background) Q_EMIT BackgroundActionInvoked(key);
    else Q_EMIT ForegroundActionInvoked(key);
}

void NotificationRouter::OnNotificationClosed(uint id, uint) {
    if (message().service() != session_.interface()->serviceOwner(kServer).value()) return;
    // The server reports the close after the action; the entry is no longer needed.
    if (shown_.erase(id)) Save();
}

void NotificationRouter::Load() {
    QFile file(statePath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // What Show keeps stays far below this; a larger file is not this host's.
    if (file.size() > kLargestState) {
        qCWarning(lcTaskHostNotifications) << "the shown notifications are not read:" << file.size() << "bytes";
        return;
    }
    using Tasks::TaskHostProtocol;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        Shown entry{o.value(QStringLiteral("default")).toString(), {}};
        const QJsonObject actions = o.value(QStringLiteral("actions")).toObject();
        if (entry.DefaultAction.size() > TaskHostProtocol::MaxArgumentLength ||
            actions.size() > TaskHostProtocol::MaxActions)
            continue;
        for (auto a = actions.begin(); a != actions.end(); ++a)
            if (a.key().size() <= TaskHostProtocol::MaxArgumentLength)
                entry.Actions[a.key()] = Notifications::TaskHostNotifier::ActivationFromName(a.value().toString());
        shown_[uint(o.value(QStringLiteral("id")).toInteger())] = entry;
    }
    while (shown_.size() > kKept) shown_.erase(shown_.begin());
}

void NotificationRouter::Save() const {
    QJsonArray list;
    for (const auto& [id, entry] : shown_) {
        QJsonObject actions;
        for (const auto& [key, type] : entry.Actions)
            actions.insert(key, Notifications::TaskHostNotifier::ActivationName(type));
        list.append(QJsonObject{{QStringLiteral("id"), qint64(id)},
                                {QStringLiteral("default"), entry.DefaultAction},
                                {QStringLiteral("actions"), actions}});
    }
    WriteStateFileOrWarn(statePath_, QJsonDocument(list), "the shown notifications");
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
