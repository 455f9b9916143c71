/*
 * Sends notifications to the session bus server with blocking calls and supplies the process-wide
 * toast notifier. Send asks for the server's capabilities, shapes body and actions to fit them,
 * looks up the id to replace, calls Notify and stores the id it returns. The lookup and the store
 * share one locked register file, so separate processes can replace each other's notifications.
 */
#include "platform/Notifications/FreedesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QUrl>
#include <mutex>

#include "platform/Exception.h"
#include "platform/Notifications/NotificationSwitch.h"
#include "platform/Notifications/TaskHostNotifier.h"
#include "platform/Paths.h"
#include "platform/Storage/AtomicFile.h"

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
constexpr int kCallTimeoutMs = 10000;

// Blocks the calling thread for up to 10000 ms. A failure comes back as an error message, not an
// exception, so callers check isValid on the reply.
QDBusMessage Call(const QString& method, const QList<QVariant>& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
}

bool ServerPresent() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (bus.interface()->isServiceRegistered(kService)) return true;
    // The server need not be running yet: the bus starts an activatable one on the first call to
    // it, so that counts as present.
    QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kService);
}

// Tag and group -> the server's id of the notification shown last for them.
class ShownNotifications {
public:
    // The lock is held until the object is destroyed, so no other process using this class writes
    // between Find and Remember. path_ must stay declared before lock_, which is built from it. A
    // missing or unparsable register leaves entries_ empty.
    ShownNotifications() : path_(Paths::RuntimeDir() + QStringLiteral("/notifications.json")), lock_(path_ + ".lock") {
        if (!lock_.tryLock(5000)) throw IOException(QStringLiteral("The notification register is busy."));
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly)) entries_ = QJsonDocument::fromJson(file.readAll()).array();
    }
    uint Find(const QString& tag, const QString& group) const {
        for (const QJsonValue& v : entries_) {
            QJsonObject o = v.toObject();
            if (o.value(QStringLiteral("tag")).toString() == tag &&
                o.value(QStringLiteral("group")).toString() == group)
                return uint(o.value(QStringLiteral("id")).toInteger());
        }
        // 0 asks Notify for a new notification, so an unknown pair needs no special case in Send.
        return 0;
    }
    void Remember(const QString& tag, const QString& group, uint id) {
        // The pair's old entry is left out and the new one appended: after ids 7 and then 9 for
        // the same tag and group, just 9 remains.
        QJsonArray next;
        for (const QJsonValue& v : entries_) {
            QJsonObject o = v.toObject();
            if (!(o.value(QStringLiteral("tag")).toString() == tag &&
                  o.value(QStringLiteral("group")).toString() == group))
                next.append(o);
        }
        next.append(QJsonObject{
            {QStringLiteral("tag"), tag}, {QStringLiteral("group"), group}, {QStringLiteral("id"), qint64(id)}});
        entries_ = next;
        // Losing the register only means one notification is not replaced.
        try {
            Storage::WriteFileAtomically(path_, QJsonDocument(entries_).toJson(QJsonDocument::Compact));
        } catch (const Exception&) {}
    }

private:
    QString path_;
    QLockFile lock_;
    QJsonArray entries_;
};
} // namespace

QString FreedesktopNotifier::EscapeBodyMarkup(const QString& text) {
    QString out;
    out.reserve(text.size());
    // One pass over the input, so an added entity is not escaped again: "a<b & c" becomes "a&lt;b
    // &amp; c".
    for (QChar c : text) {
        if (c == u'&') out += QStringLiteral("&amp;");
        else if (c == u'<') out += QStringLiteral("&lt;");
        else if (c == u'>') out += QStringLiteral("&gt;");
        else out += c;
    }
    return out;
}

NotificationSetting FreedesktopNotifier::Setting() {
    if (NotificationSwitch::IsOffForApplication()) return NotificationSetting::DisabledForApplication;
    return ServerPresent() ? NotificationSetting::Enabled : NotificationSetting::Unavailable;
}

uint FreedesktopNotifier::Send(const DesktopNotification& notification) {
    QDBusReply<QStringList> capabilities = Call(QStringLiteral("GetCapabilities"));
    if (!capabilities.isValid())
        throw IOException(
            QStringLiteral("The notification server cannot be reached: %1").arg(capabilities.error().message()));
    const QStringList caps = capabilities.value();

    QString body =
        caps.contains(QStringLiteral("body-markup")) ? EscapeBodyMarkup(notification.Body) : notification.Body;
    // A flat list of key and label pairs, key first. The key "default" stands for activating the
    // notification itself, hence its empty label.
    QStringList actions;
    if (caps.contains(QStringLiteral("actions"))) {
        if (!notification.DefaultAction.isEmpty()) actions << QStringLiteral("default") << QString();
        for (const auto& a : notification.Actions) actions << a.Key << a.Label;
    }
    QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(ApplicationId)}};
    if (!notification.ImagePath.isEmpty())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(notification.ImagePath).toString());

    // Filled for tagged notifications only, so others touch neither lock nor file. It has to live
    // across Notify: released earlier, two processes could read the same old id and each show a
    // notification.
    std::optional<ShownNotifications> shown;
    uint replaces = 0;
    if (!notification.Tag.isEmpty()) {
        shown.emplace();
        replaces = shown->Find(notification.Tag, notification.Group);
    }
    // The D-Bus types follow from the C++ types, so replaces has to stay a uint and -1 an int. The
    // -1 leaves the display time to the server.
    QDBusReply<uint> id =
        Call(QStringLiteral("Notify"), {QStringLiteral("Brightmere"), replaces, QString::fromLatin1(ApplicationId),
                                        notification.Summary, body, actions, hints, -1});
    if (!id.isValid())
        throw IOException(
            QStringLiteral("The notification server refused the notification: %1").arg(id.error().message()));
    if (shown) shown->Remember(notification.Tag, notification.Group, id.value());
    return id.value();
}

namespace {
std::mutex g_notifierMutex;
std::shared_ptr<IToastNotifier> g_notifier;
} // namespace

std::shared_ptr<IToastNotifier> ToastNotificationManager::CreateToastNotifier() {
    std::lock_guard lock(g_notifierMutex);
    if (!g_notifier) g_notifier = std::make_shared<TaskHostNotifier>();
    return g_notifier;
}

// Affects later CreateToastNotifier calls; callers keep the notifier they already hold. After a
// null, the next request creates the default one again.
void ToastNotificationManager::SetToastNotifier(std::shared_ptr<IToastNotifier> notifier) {
    std::lock_guard lock(g_notifierMutex);
    g_notifier = std::move(notifier);
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
