#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Quorvel::BrightmereApp::Platform::TaskHost {

// The user's session as logind (system bus) and the screen saver (session
// bus) tell it: whether it is the active session, whether the user is
// there (active, not locked, screen saver off), and when the machine woke.
// Without logind the session counts as connected and the user as present.
class SessionMonitor : public QObject {
    Q_OBJECT
public:
    SessionMonitor(QDBusConnection system, QDBusConnection session, QObject* parent = nullptr);
    void Start();

    bool SessionConnected() const { return active_; }
    bool UserPresent() const { return active_ && !locked_ && !screenSaverActive_; }
    const QString& SessionPath() const { return sessionPath_; }

Q_SIGNALS:
    void SessionBecameConnected(); // the session became the active one
    void UserBecamePresent();      // unlocked, or the screen saver ended
    void Resumed();                // the machine woke from sleep
    void StateChanged();           // any of the above, or the opposite

private Q_SLOTS:
    void OnSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void OnPrepareForSleep(bool sleeping);
    void OnScreenSaverActiveChanged(bool active);

private:
    QString FindSession();
    void ReadSession();
    void Apply(bool active, bool locked);

    QDBusConnection system_;
    QDBusConnection session_;
    QString sessionPath_;
    bool active_ = true;
    bool locked_ = false;
    bool screenSaverActive_ = false;
};

} // namespace Quorvel::BrightmereApp::Platform::TaskHost
