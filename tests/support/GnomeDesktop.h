#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <optional>

namespace Brightmere::Test {

// A GNOME session for the test and every process it starts: the desktop's
// settings live in GLib's key-file back end under the test's XDG_CONFIG_HOME,
// so a wallpaper set by a child process is read back here.
class GnomeDesktop {
public:
    GnomeDesktop() : backend_("GSETTINGS_BACKEND", "keyfile"), desktop_("XDG_CURRENT_DESKTOP", "GNOME") {}

    // The file the desktop background shows; empty when none was set.
    static QString ShownBackground() {
        QProcess p;
        p.start(QStringLiteral("gsettings"),
                {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri")});
        p.waitForFinished(10000);
        QString uri = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        uri.remove(u'\'');
        return QUrl(uri).toLocalFile();
    }

private:
    // One variable set for the test's life, then put back as it was.
    class Variable {
    public:
        Variable(const char* name, const char* value) : name_(name) {
            if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
            qputenv(name, value);
        }
        ~Variable() {
            if (saved_) qputenv(name_, *saved_);
            else qunsetenv(name_);
        }
        Variable(const Variable&) = delete;
        Variable& operator=(const Variable&) = delete;

    private:
        const char* name_;
        std::optional<QByteArray> saved_;
    };
    Variable backend_, desktop_;
};

} // namespace Brightmere::Test
