#pragma once
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <map>

#include "platform/Notifications/ToastNotifier.h"

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// Shows the program's notifications on the session's notification server
// and brings their chosen actions back: ActionInvoked counts only when the
// server's own bus name sent it and only for a notification shown here. What
// each shown notification's actions mean is kept in the runtime folder, so a
// restarted host still knows.
class NotificationRouter : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    NotificationRouter(QDBusConnection session, QString statePath, QObject* parent = nullptr);
    static QString DefaultStatePath(); // <runtime folder>/taskhost-notifications.json
    void Start();
    // Throws IOException when the server refuses it or is not there.
    uint Show(const Notifications::DesktopNotification& notification);

Q_SIGNALS:
    void BackgroundActionInvoked(const QString& argument);
    void ForegroundActionInvoked(const QString& argument);

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& key);
    void OnNotificationClosed(uint id, uint reason);

private:
    struct Shown {
        QString DefaultAction;
        std::map<QString, Notifications::ToastActivationType> Actions;
    };
    void Load();
    void Save() const;

    QDBusConnection session_;
    QString statePath_;
    std::map<uint, Shown> shown_;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
