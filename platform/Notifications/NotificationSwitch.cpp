#include "platform/Notifications/NotificationSwitch.h"

#include <QProcess>
#include <QStandardPaths>

namespace Quorvel::BrightmereApp::Platform::Notifications {

namespace {
// GNOME names the settings path after the desktop entry: lower case, every
// character other than a letter or digit turned into "-".
QString GnomeSettingsPath() {
    QString id = QString::fromLatin1(ApplicationId).toLower();
    for (QChar& c : id)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) c = u'-';
    return QStringLiteral("/org/gnome/desktop/notifications/application/%1/").arg(id);
}
} // namespace

bool NotificationSwitch::IsOffForApplication() {
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) return false;
    QProcess process;
    process.start(gsettings, {QStringLiteral("get"),
                              QStringLiteral("org.gnome.desktop.notifications.application:") + GnomeSettingsPath(),
                              QStringLiteral("enable")});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // A missing schema (no GNOME) ends with an error: no switch.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
    return process.readAllStandardOutput().trimmed() == "false";
}

} // namespace Quorvel::BrightmereApp::Platform::Notifications
