#include "platform/TaskHost/SessionMonitor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTaskHostSession, "brightmere.platform.taskhost.session")

namespace Quorvel::BrightmereApp::Platform::TaskHost {

namespace {
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kTimeoutMs = 5000;
} // namespace

SessionMonitor::SessionMonitor(QDBusConnection system, QDBusConnection session, QObject* parent)
    : QObject(parent), system_(std::move(system)), session_(std::move(session)) {}

void SessionMonitor::Start() {
    if (system_.isConnected()) {
        system_.connect(kLogin, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                        SLOT(OnPrepareForSleep(bool)));
        sessionPath_ = FindSession();
        if (!sessionPath_.isEmpty()) {
            system_.connect(kLogin, sessionPath_, kProperties, QStringLiteral("PropertiesChanged"), this,
                            SLOT(OnSessionProperties(QString, QVariantMap, QStringList)));
            ReadSession();
        }
    }
    // Screen lockers that speak the freedesktop or GNOME screen-saver
    // interface. Anyone may send a signal with their path and interface: it
    // counts only from the current owner of the service's name (the bus and
    // Qt follow the owner), as logind's and NetworkManager's do.
    if (session_.isConnected()) {
        for (const QString& name :
             {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver")})
            session_.connect(name, QLatin1Char('/') + QString(name).replace(QLatin1Char('.'), QLatin1Char('/')), name,
                             QStringLiteral("ActiveChanged"), this, SLOT(OnScreenSaverActiveChanged(bool)));
    }
    qCInfo(lcTaskHostSession) << "session" << (sessionPath_.isEmpty() ? QStringLiteral("(no logind)") : sessionPath_)
                              << "connected" << active_ << "locked" << locked_;
}

QString SessionMonitor::FindSession() {
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kManagerPath, kManager, QStringLiteral("ListSessions"));
    const QDBusMessage reply = system_.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    QStringList mine;
    list.beginArray();
    while (!list.atEnd()) {
        QString id, user, seat;
        uint uid = 0;
        QDBusObjectPath path;
        list.beginStructure();
        list >> id >> uid >> user >> seat >> path;
        list.endStructure();
        if (uid == ::getuid()) mine << path.path();
    }
    list.endArray();
    // A graphical session over any other, an active one over an inactive
    // one, the user's own over a service manager's.
    QString best;
    int bestScore = -1;
    for (const QString& path : mine) {
        QDBusMessage get = QDBusMessage::createMethodCall(kLogin, path, kProperties, QStringLiteral("GetAll"));
        get << kSession;
        const QDBusMessage r = system_.call(get, QDBus::Block, kTimeoutMs);
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) continue;
        const QVariantMap p = qdbus_cast<QVariantMap>(r.arguments().first().value<QDBusArgument>());
        const QString type = p.value(QStringLiteral("Type")).toString();
        const int score =
            (type == QStringLiteral("x11") || type == QStringLiteral("wayland") || type == QStringLiteral("mir") ? 4
                                                                                                                 : 0) +
            (p.value(QStringLiteral("Active")).toBool() ? 2 : 0) +
            (p.value(QStringLiteral("Class")).toString() == QStringLiteral("user") ? 1 : 0);
        if (score > bestScore) {
            best = path;
            bestScore = score;
        }
    }
    return best;
}

void SessionMonitor::ReadSession() {
    QDBusMessage get = QDBusMessage::createMethodCall(kLogin, sessionPath_, kProperties, QStringLiteral("GetAll"));
    get << kSession;
    const QDBusMessage r = system_.call(get, QDBus::Block, kTimeoutMs);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return;
    const QVariantMap all = qdbus_cast<QVariantMap>(r.arguments().first().value<QDBusArgument>());
    active_ = all.value(QStringLiteral("Active"), true).toBool();
    locked_ = all.value(QStringLiteral("LockedHint"), false).toBool();
}

void SessionMonitor::OnSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList&) {
    if (interface != kSession) return;
    Apply(changed.value(QStringLiteral("Active"), active_).toBool(),
          changed.value(QStringLiteral("LockedHint"), locked_).toBool());
}

void SessionMonitor::Apply(bool active, bool locked) {
    const bool wasActive = active_, wasLocked = locked_;
    active_ = active;
    locked_ = locked;
    if (active_ == wasActive && locked_ == wasLocked) return;
    qCInfo(lcTaskHostSession) << "connected" << active_ << "locked" << locked_;
    Q_EMIT StateChanged();
    if (active_ && !wasActive) Q_EMIT SessionBecameConnected();
    if (!locked_ && wasLocked && active_ && !screenSaverActive_) Q_EMIT UserBecamePresent();
}

void SessionMonitor::OnPrepareForSleep(bool sleeping) {
    if (sleeping) return;
    qCInfo(lcTaskHostSession) << "resumed";
    Q_EMIT Resumed();
}

void SessionMonitor::OnScreenSaverActiveChanged(bool active) {
    const bool was = screenSaverActive_;
    screenSaverActive_ = active;
    if (was == active) return;
    Q_EMIT StateChanged();
    if (!active && active_ && !locked_) Q_EMIT UserBecamePresent();
}

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
